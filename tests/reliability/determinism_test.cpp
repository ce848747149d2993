// The game is deterministic for a fixed seed and clock: the same script run twice gives the
// same final dump, and so does the script with its waits cut into other frame counts (a wait
// of S seconds is round(S x frame rate) frames, and the frames are the same however the steps
// group them). A change that lets the wall clock, an address, the order of a hash map or
// uninitialised memory into the game state shows up here as a differing dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "store/temp_dir.h"
#include "support/shell.h"

namespace {

using nlohmann::json;

// The script with each wait turned into frames and every frames step of more than one frame
// cut in two parts (a third, at least one, then the rest). A frameRate step changes the frames a
// later wait stands for, so it is followed.
json SplitWaits(const json& script) {
  json out = script;
  json steps = json::array();
  int frameRate = 60;
  for (const json& step : script.at("steps")) {
    if (step.contains("frameRate")) frameRate = step.at("frameRate").get<int>();
    int frames = -1;
    if (step.contains("wait")) frames = static_cast<int>(std::lround(step.at("wait").get<double>() * frameRate));
    if (step.contains("frames")) frames = step.at("frames").get<int>();
    if (frames < 0 || step.size() != 1) {
      steps.push_back(step);
      continue;
    }
    const int first = frames >= 2 ? std::max(1, frames / 3) : 0;
    if (first > 0) steps.push_back({{"frames", first}});
    steps.push_back({{"frames", frames - first}});
  }
  out["steps"] = steps;
  return out;
}

// The final dump of one run on a fresh save of its own.
std::string Dump(const std::string& scriptPath) {
  const TempDir dir("firetown-determinism");
  const std::string command = Quote(FIRETOWN_BINARY) + " sim --content " + Quote(FIRETOWN_SOURCE_DIR "/content") +
                              " --save " + Quote((dir.path() / "save.db").string()) +
                              " --fresh --seed 1 --clock 1700000000 --script " + Quote(scriptPath) + " --dump";
  const ShellRun run = Shell(command, /*withStderr=*/false);
  EXPECT_EQ(run.status, 0) << scriptPath;
  EXPECT_FALSE(run.output.empty()) << scriptPath;
  return run.output;
}

// Where two dumps part: the first line that differs, with its number (the dumps are too long
// to print whole).
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a), right(b);
  std::string l, r;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(left, l));
    const bool moreRight = static_cast<bool>(std::getline(right, r));
    if (!moreLeft && !moreRight) return "no difference";
    if (!moreLeft || !moreRight || l != r) {
      return "line " + std::to_string(line) + ": " + (moreLeft ? l : "(end)") + " | " + (moreRight ? r : "(end)");
    }
  }
}

class Determinism : public ::testing::TestWithParam<const char*> {};

TEST_P(Determinism, TheSameScriptTwiceAndWithItsWaitsCutDifferentlyGivesTheSameDump) {
  const std::string path = std::string(FIRETOWN_SOURCE_DIR "/tests/scripts/") + GetParam() + ".json";
  json script;
  std::ifstream(path) >> script;
  const json split = SplitWaits(script);
  ASSERT_NE(split.at("steps").size(), script.at("steps").size()) << "the script has no wait to cut";

  const TempDir dir("firetown-determinism-script");
  const std::string splitPath = (dir.path() / "split.json").string();
  std::ofstream(splitPath) << split.dump(1);

  const std::string first = Dump(path);
  const std::string second = Dump(path);
  const std::string cut = Dump(splitPath);
  EXPECT_TRUE(first == second) << "two runs of " << GetParam() << " differ at " << FirstDifference(first, second);
  EXPECT_TRUE(first == cut) << GetParam() << " with its waits cut differently gives another dump, at "
                            << FirstDifference(first, cut);
}

// A whole fire with trucks, firemen and the slots' random draws; moving between cities; the
// loot boxes' random deals; the speed-up tapped at other frame rates.
INSTANTIATE_TEST_SUITE_P(Scripts, Determinism,
                         ::testing::Values("fire_cycle", "city0_to_city1", "rewards_loot_box_shop",
                                           "core_tap_speed_up_any_frame_rate"));

TEST(DeterminismSplit, WaitsBecomeFramesAtTheFrameRateAndLongStepsAreCut) {
  const json script = {{"steps", json::array({{{"wait", 0.5}}, {{"frames", 1}}, {{"frameRate", 120}},
                                              {{"wait", 1}}, {{"click", "X"}}})}};
  const json expected = json::array({{{"frames", 10}}, {{"frames", 20}}, {{"frames", 1}}, {{"frameRate", 120}},
                                     {{"frames", 40}}, {{"frames", 80}}, {{"click", "X"}}});
  EXPECT_EQ(SplitWaits(script).at("steps"), expected);
}

}  // namespace
