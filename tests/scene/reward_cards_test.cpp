// The first city of the default content played through, as the balance player recorded it
// (tests/scripts/city0_to_city1.json), with a look at the screen after every quest claim:
// no reward card ever says "+$0". A money reward is worth some minutes of income, so a quest
// that can be claimed before anything earns must pay in something else; this catches a quest
// order or reward that breaks that.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/shell.h"

namespace {

using nlohmann::json;

TEST(RewardCards, TheFirstCityNeverShowsACardOfNothing) {
  std::ifstream in(std::string(FIRETOWN_SOURCE_DIR) + "/tests/scripts/city0_to_city1.json");
  ASSERT_TRUE(in) << "the recorded first city is missing";
  const json recorded = json::parse(in);
  json steps = json::array();
  int claims = 0;
  for (const json& step : recorded["steps"]) {
    steps.push_back(step);
    const std::string text = step.dump();
    if (text.find("ButClaim") == std::string::npos && text.find("isDone") == std::string::npos) continue;
    // A dump runs no frame, so the recorded play keeps its timing.
    steps.push_back({{"dump", "claim" + std::to_string(++claims)}});
  }
  ASSERT_GE(claims, 11) << "the first city has 11 quests to claim";

  const auto dir = std::filesystem::temp_directory_path() / ("firetown-cards-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "city0.json").string();
  std::ofstream(script) << json{{"steps", steps}}.dump();
  const ShellRun run = Shell(Quote(FIRETOWN_BINARY) + " sim --content " + Quote(std::string(FIRETOWN_SOURCE_DIR) + "/content") +
                                 " --save " + Quote((dir / "save.db").string()) + " --fresh --seed 1 --clock 1700000000 --script " +
                                 Quote(script),
                             false);
  ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);

  int looked = 0, cards = 0;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.contains("label")) continue;
    ++looked;
    for (const json& t : j["state"]["shownTexts"]) {
      const std::string path = t["path"], shown = t["text"];
      if (path.rfind("Canvas/QuestRewards/", 0) == 0) ++cards;
      EXPECT_NE(shown, "+$0") << j["label"] << ": " << path;
      EXPECT_NE(shown, "+0") << j["label"] << ": " << path;
    }
  }
  EXPECT_EQ(looked, claims);
  EXPECT_GE(cards, claims) << "a card was up after every claim";
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
