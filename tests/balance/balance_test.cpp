// firetown balance on the default content: the player finishes the first city and its three
// reports and written script agree; every kind of player finishes the whole game without ads
// at its pace, and from the saved state at the start of each later city it finishes that
// city (docs/balance.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "store/temp_dir.h"
#include "support/read_file.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for each test, its `dir` named as the tests use it.
struct Scratch {
  TempDir temp{"firetown-balance-test"};
  const fs::path& dir = temp.path();
};

TEST(Balance, FinishesTheFirstCityAndItsReportsAndScriptAgree) {
  Scratch s;
  const std::string binary = FIRETOWN_BINARY;
  ShellRun run = Shell(Quote(binary) + " balance --cities 1 --minutes 60 --json --csv " + Quote(s.dir / "run.csv") +
                           " --svg " + Quote(s.dir / "run.svg") + " --script-out " + Quote(s.dir / "run.json"),
                       false);
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json summary = nlohmann::json::parse(run.output);
  ASSERT_EQ(summary["cities"].size(), 4u);
  EXPECT_EQ(summary["cities"][0]["name"], "Maple Street");
  const double minutes = summary["cities"][0]["minutes"].get<double>();
  EXPECT_GT(minutes, 1);
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(summary["cities"][i]["minutes"].is_null()) << i;
  EXPECT_GE(summary["total_minutes"].get<double>() + 0.1, minutes);
  EXPECT_EQ(summary["ads_watched"], 0);

  // The CSV: its header, time moving forward, money strings, and the claims adding up to
  // the first city's eleven quests by its end.
  std::istringstream csv(ReadFile(s.dir / "run.csv"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "time,money,income_per_minute,city,quests_claimed,ads_watched");
  double last = -1;
  int rows = 0, claimed = 0;
  while (std::getline(csv, line)) {
    std::vector<std::string> cells;
    std::stringstream cellStream(line);
    for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 6u) << line;
    EXPECT_GE(std::stod(cells[0]), last) << line;
    last = std::stod(cells[0]);
    EXPECT_EQ(cells[1].find_first_not_of("0123456789"), std::string::npos) << line;
    claimed = std::stoi(cells[4]);
    ++rows;
  }
  EXPECT_GT(rows, 10);
  EXPECT_EQ(claimed, 11);

  // The plot names the city and marks its end.
  const std::string svg = ReadFile(s.dir / "run.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Maple Street"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);

  // What the player did is a script: replayed headless from a fresh save it ends in the
  // second city, every claim checked on the way.
  const std::string script = ReadFile(s.dir / "run.json");
  EXPECT_NE(script.find("\"expect\""), std::string::npos);
  ShellRun replay = Shell(Quote(binary) + " sim --save " + Quote(s.dir / "replay.db") +
                          " --fresh --seed 1 --clock 1700000000 --script " + Quote(s.dir / "run.json"));
  EXPECT_EQ(replay.status, 0) << replay.output.substr(replay.output.size() > 2000 ? replay.output.size() - 2000 : 0);
}

TEST(Balance, WatchingEveryAdWatchesAdsAndStillFinishesTheFirstCity) {
  ShellRun run = Shell(Quote(FIRETOWN_BINARY) + std::string(" balance --ads all --cities 1 --minutes 60 --json"), false);
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json summary = nlohmann::json::parse(run.output);
  EXPECT_GT(summary["ads_watched"].get<int>(), 0);
  EXPECT_GT(summary["cities"][0]["minutes"].get<double>(), 1);
}

// Each kind of player is a test of its own, so that ctest runs them side by side.
class BalancePlayer : public ::testing::TestWithParam<const char*> {};

// The pacing the default content aims at, without ads: 15 to 35 minutes a city, 90 in all,
// and never more than a minute with nothing useful to do, for every kind of player.
TEST_P(BalancePlayer, FinishesTheWholeGameWithoutAdsAtItsPace) {
  const double fewest = 15, most = 35, idlest = 60;
  ShellRun run = Shell(Quote(FIRETOWN_BINARY) + std::string(" balance --player ") + GetParam() + " --minutes 300 --json", false);
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json summary = nlohmann::json::parse(run.output);
  EXPECT_EQ(summary["player"], GetParam());
  ASSERT_EQ(summary["cities"].size(), 4u);
  for (const auto& city : summary["cities"]) {
    ASSERT_TRUE(city["minutes"].is_number()) << city;
    EXPECT_GE(city["minutes"].get<double>(), fewest) << city;
    EXPECT_LE(city["minutes"].get<double>(), most) << city;
    EXPECT_LE(city["longest_idle_seconds"].get<double>(), idlest) << city;
    EXPECT_LE(city["idle_seconds"].get<double>(), city["minutes"].get<double>() * 60) << city;
  }
  EXPECT_GE(summary["total_minutes"].get<double>(), 90);
}

// The saved states in tests/balance/states/PLAYER are written by
// `firetown balance --player PLAYER --states-out tests/balance/states/PLAYER`; written again
// when the content changes.
TEST_P(BalancePlayer, FinishesEachLaterCityFromTheStateItBeganIn) {
  const std::string states = std::string(FIRETOWN_SOURCE_DIR) + "/tests/balance/states/" + GetParam() + "/";
  for (int city = 1; city <= 3; ++city) {
    SCOPED_TRACE("city " + std::to_string(city));
    ShellRun run = Shell(Quote(FIRETOWN_BINARY) + std::string(" balance --player ") + GetParam() + " --from " +
                             Quote(states + "city" + std::to_string(city) + ".json") + " --cities " +
                             std::to_string(city + 1) + " --minutes 100 --json",
                         false);
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json summary = nlohmann::json::parse(run.output);
    for (int i = 0; i < 4; ++i) {
      // Cities finished in the state are not played again, and none after the one asked for.
      if (i == city)
        EXPECT_GT(summary["cities"][i]["minutes"].get<double>(), 1);
      else
        EXPECT_TRUE(summary["cities"][i]["minutes"].is_null()) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Players, BalancePlayer, ::testing::Values("payback", "quests", "boxes"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(Balance, BadOptionsAndStatesAreRefused) {
  Scratch s;
  { std::ofstream(s.dir / "not-a-state.json") << "{\"city\": 1}"; }
  { std::ofstream(s.dir / "bad-code.json") << "{\"city\": 1, \"seconds\": 0, \"code\": \"FT1_broken\"}"; }
  for (const std::string& options : {std::string("--ads often"), std::string("--player lucky"), std::string("--cities 0"),
                                    std::string("--minutes x"),
                                    std::string("--what"), "--from " + Quote(s.dir / "missing.json"),
                                    "--from " + Quote(s.dir / "not-a-state.json"), "--from " + Quote(s.dir / "bad-code.json")}) {
    ShellRun run = Shell(Quote(FIRETOWN_BINARY) + std::string(" balance ") + options);
    EXPECT_EQ(run.status, 2) << options << ": " << run.output;
  }
}

}  // namespace
