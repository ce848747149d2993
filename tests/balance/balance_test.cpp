// firetown balance on the default content, bounded to the first city so CI stays short (the
// whole game is `firetown balance`, docs/balance.md): the player finishes the city, the three
// reports agree with each other, and the steps it wrote replay in `firetown sim`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("firetown-balance-test-" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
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
  std::istringstream csv(Read(s.dir / "run.csv"));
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
  const std::string svg = Read(s.dir / "run.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Maple Street"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);

  // What the player did is a script: replayed headless from a fresh save it ends in the
  // second city, every claim checked on the way.
  const std::string script = Read(s.dir / "run.json");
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

TEST(Balance, BadOptionsAreRefusedWithUsage) {
  for (const char* options : {"--ads often", "--cities 0", "--minutes x", "--what"}) {
    ShellRun run = Shell(Quote(FIRETOWN_BINARY) + std::string(" balance ") + options);
    EXPECT_EQ(run.status, 2) << options << ": " << run.output;
  }
}

}  // namespace
