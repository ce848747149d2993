// Moving on to the next city in the real game: `firetown sim` on the default content, from a
// save written with `firetown save` where every quest of the first city but the last is
// claimed and the last one is complete (a fresh game would have to play the whole city).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "store/temp_dir.h"
#include "support/shell.h"

namespace {

TEST(CitySim, ClaimingTheLastQuestOpensTheNextCity) {
  TempDir dir;
  const std::string save = (dir.path() / "save.db").string();
  const std::string binary = Quote(FIRETOWN_BINARY);
  std::vector<std::string> entries = {"NumberPlayGame int 1", "QuestCity010Current string 8000000"};
  for (int k = 0; k < 10; ++k) entries.push_back("QuestCity0" + std::to_string(k) + "IsDone int 1");
  for (const std::string& entry : entries) {
    const ShellRun set = Shell(binary + " save --save " + Quote(save) + " set " + entry);
    ASSERT_EQ(set.status, 0) << entry << "\n" << set.output;
  }
  const std::string source = FIRETOWN_SOURCE_DIR;
  const ShellRun sim = Shell(binary + " sim --content " + Quote(source + "/content") + " --save " + Quote(save) +
                             " --seed 1 --clock 1700000000 --script " +
                             Quote(source + "/tests/cities/sims/next_city.json"));
  EXPECT_EQ(sim.status, 0) << sim.output;
}

}  // namespace
