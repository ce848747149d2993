// The game core end to end: `firetown sim` runs each script of tests/core/sims on the small
// scene in tests/core/content (one city, one automatic building, the wallet and come-back
// widgets, the camera rig), after `firetown save` has written the script's starting save.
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
  const char* logged = nullptr;   // a text the run must log
};

class SimScript : public ::testing::TestWithParam<Script> {};

TEST_P(SimScript, Passes) {
  const Script& script = GetParam();
  TempDir dir;
  const std::string save = (dir.path() / "save.db").string();
  const std::string binary = Quote(FIRETOWN_BINARY);
  for (const char* entry : script.save) {
    const ShellRun set = Shell(binary + " save --save " + Quote(save) + " set " + entry);
    ASSERT_EQ(set.status, 0) << entry << "\n" << set.output;
  }
  const std::string source = FIRETOWN_SOURCE_DIR;
  const ShellRun sim = Shell(binary + " sim --content " + Quote(source + "/tests/core/content") + " --save " + Quote(save) +
                        " --seed 1 --clock 1700000000 --script " +
                        Quote(source + "/tests/core/sims/" + script.name + ".json"));
  EXPECT_EQ(sim.status, 0) << sim.output;
  if (script.logged != nullptr) {
    EXPECT_NE(sim.output.find(script.logged), std::string::npos) << sim.output;
  }
}

const Script kScripts[] = {
    {"first_start", {}},
    {"escrow_refund", {"MoneyOffset string 1000", "TotalMoney string 5000"}},
    {"corrupt_gold", {"TotalGold string 12a"}, "'TotalGold'"},
    {"pause_before_first_frame", {"OldTime string 1699990000", "NumberPlayGame int 1"}},
    {"income_and_offline", {"BuildingState0 int 2", "NumberPlayGame int 1", "TotalDiamond string 150"}},
    {"timer", {"TimePlayGame int 59", "NumberPlayGame int 1"}},
    {"camera", {"NumberPlayGame int 1"}},
};

INSTANTIATE_TEST_SUITE_P(Core, SimScript, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace
