// The manager panels in the real game: `firetown sim` on the default content, from a save
// written with `firetown save` (a fresh game owns no manager, so placing needs a prepared one).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "store/temp_dir.h"
#include "support/shell.h"

namespace {

struct Script {
  const char* name;
  std::vector<const char*> save;  // "KEY TYPE VALUE" written before the first launch
};

class StaffSim : public ::testing::TestWithParam<Script> {};

TEST_P(StaffSim, Passes) {
  const Script& script = GetParam();
  TempDir dir;
  const std::string save = (dir.path() / "save.db").string();
  const std::string binary = Quote(FIRETOWN_BINARY);
  for (const char* entry : script.save) {
    const ShellRun set = Shell(binary + " save --save " + Quote(save) + " set " + entry);
    ASSERT_EQ(set.status, 0) << entry << "\n" << set.output;
  }
  const std::string source = FIRETOWN_SOURCE_DIR;
  const ShellRun sim = Shell(binary + " sim --content " + Quote(source + "/content") + " --save " + Quote(save) +
                             " --seed 1 --clock 1700000000 --script " +
                             Quote(source + "/tests/staff/sims/" + script.name + ".json"));
  EXPECT_EQ(sim.status, 0) << sim.output;
}

// Two restored shops of the first city, two owned managers (one without stars, so the star
// upgrade starts from none), money and gold to spend.
const Script kScripts[] = {
    {"placing",
     {"NumberPlayGame int 1", "BuildingState0 int 2", "BuildingState1 int 2", "ManagerUnlock0 int 1",
      "ManagerUnlock3 int 1", "ManagerStar3 int 0", "TotalMoney string 100000", "TotalGold string 300"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, StaffSim, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace
