// `firetown schema` and the content generator that reads it: the generator follows the
// game's reflection and stops on a field the code does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "store/temp_dir.h"
#include "support/shell.h"

namespace {

const std::string kBinary = FIRETOWN_BINARY;
const std::string kGenerator = std::string(FIRETOWN_SOURCE_DIR) + "/tools/gen_content.py";

nlohmann::json Schema() {
  const ShellRun run = Shell(Quote(kBinary) + " schema", false);
  EXPECT_EQ(run.status, 0);
  return nlohmann::json::parse(run.output);
}

TEST(SchemaCommand, NamesTheGamesComponentsWithTheirFieldsAndCalls) {
  const nlohmann::json components = Schema()["components"];
  const nlohmann::json& gm = components["GameManager"];
  EXPECT_EQ(gm["fields"]["totalMoney"], "money");
  EXPECT_EQ(gm["fields"]["typeReward"], "int");  // offer codes stay numbers in content
  EXPECT_EQ(gm["fields"]["listLevelMap"], (nlohmann::json{{"list", "object"}}));
  const auto& calls = gm["calls"];
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ButCallFirecar"), calls.end());
  EXPECT_EQ(components["LevelMap"]["fields"]["levelCar"], (nlohmann::json{{"component", "FireCarManager"}}));
  EXPECT_TRUE(components.contains("Button"));  // the engine's own are there too
}

// The generator's check run: sound with the game's schema; stopped, with the place, once the
// schema lacks a field the content sets (as when the code drops a field content still names).
TEST(SchemaCommand, TheGeneratorStopsOnAFieldTheCodeDoesNotKnow) {
  const std::string command = "python3 " + Quote(kGenerator) + " --check";
  EXPECT_EQ(Shell(command + " --firetown " + Quote(kBinary)).status, 0);

  nlohmann::json schema = Schema();
  schema["components"]["GameManager"]["fields"].erase("moneyCallFirecar");
  // In a folder of this run's own: two runs on one machine must not share the file.
  const TempDir dir("firetown-schema");
  const auto path = dir.path() / "schema-without-field.json";
  std::ofstream(path) << schema.dump();
  const ShellRun run = Shell(command + " --schema " + Quote(path.string()));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("/Game#GameManager: field moneyCallFirecar is not reflected"), std::string::npos)
      << run.output;
}

}  // namespace
