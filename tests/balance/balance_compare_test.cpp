// firetown balance --compare: a designer's table edit (the bakery's profit doubled), made
// through the documented steps (edit content/tables/ in a copy, run the generator), played
// beside the shipped content with the same player and seed: the first city goes faster, by
// the difference the report prints; the same content beside itself differs by nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "store/temp_dir.h"
#include "support/read_file.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

TEST(BalanceCompare, ATableEditShowsAsMinutesBesideTheShippedContent) {
  const TempDir scratch("firetown-compare-test");
  const fs::path& dir = scratch.path();
  fs::copy(std::string(FIRETOWN_SOURCE_DIR) + "/content", dir / "mine", fs::copy_options::recursive);
  const fs::path table = dir / "mine/tables/buildings.csv";
  std::string text = ReadFile(table);
  const std::string from = "0,Corner Bakery,Bakery_Management,500,2,15,";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "0,Corner Bakery,Bakery_Management,500,2,30,");
  std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
  const std::string binary = Quote(FIRETOWN_BINARY);
  ShellRun run = Shell("python3 " + Quote(std::string(FIRETOWN_SOURCE_DIR) + "/tools/gen_content.py") + " --firetown " +
                       binary + " --content " + Quote((dir / "mine").string()));
  ASSERT_EQ(run.status, 0) << run.output;

  run = Shell(binary + " balance --cities 1 --json --compare " + Quote((dir / "mine").string()) + " --svg " +
                  Quote((dir / "both.svg").string()),
              false);
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json both = nlohmann::json::parse(run.output);
  const nlohmann::json& city = both["cities"][0];
  EXPECT_EQ(city["name"], "Maple Street");
  const double a = city["a"].get<double>(), b = city["b"].get<double>();
  EXPECT_LT(b, a);  // twice the bakery's profit: the first city goes faster
  EXPECT_NEAR(city["difference"].get<double>(), b - a, 0.11);
  EXPECT_EQ(both["a"]["summary"]["cities"][0]["minutes"], city["a"]);
  const std::string svg = ReadFile(dir / "both.svg");
  EXPECT_NE(svg.find("<polyline"), svg.rfind("<polyline")) << "two money lines in one plot";

  // The same content beside itself: the same seed plays the same game.
  run = Shell(binary + " balance --cities 1 --compare " + Quote(std::string(FIRETOWN_SOURCE_DIR) + "/content"), false);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Maple Street"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" 0.0 min (0%)"), std::string::npos) << run.output;
}

// The progress line: on a terminal it is written over in place and cleared before the
// report; into a pipe or a file nothing of it is written.
TEST(BalanceCompare, AProgressLineShowsOnATerminalOnly) {
  const std::string balance = Quote(FIRETOWN_BINARY) + " balance --cities 1";
  ShellRun piped = Shell(balance);
  ASSERT_EQ(piped.status, 0) << piped.output;
  EXPECT_EQ(piped.output.find("\r"), std::string::npos);
  // script(1) gives the command a terminal of its own.
  ShellRun terminal = Shell("script -qec " + Quote(balance) + " /dev/null");
  ASSERT_EQ(terminal.status, 0) << terminal.output;
  EXPECT_NE(terminal.output.find("\r\033[Kfiretown balance: city 1 of 4, "), std::string::npos) << terminal.output;
  EXPECT_NE(terminal.output.find("\r\033[Kcity 0 (Maple Street) finished"), std::string::npos)
      << "cleared before the next line of the report";
}

}  // namespace
