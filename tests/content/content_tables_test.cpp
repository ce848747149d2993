// The designer's tables (content/tables/) and the generator's check that content/ is what
// they make: a hand edit of generated JSON, or a table changed without regenerating, fails
// the check with the file and the field; a broken table is refused with its file, line and
// field. The first test is the check CI runs on the shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/fixture.h"
#include "support/read_file.h"
#include "support/shell.h"

namespace {

const std::string kBinary = FIRETOWN_BINARY;
const std::string kSource = FIRETOWN_SOURCE_DIR;
const std::string kGenerator = kSource + "/tools/gen_content.py";

ShellRun Generator(const std::string& arguments) {
  return Shell("python3 " + Quote(kGenerator) + " --firetown " + Quote(kBinary) + " " + arguments);
}

// Replaces the one place `from` stands in the file with `to`.
void Edit(const std::filesystem::path& path, const std::string& from, const std::string& to) {
  std::string text = ReadFile(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << path;
  text.replace(at, from.size(), to);
  std::ofstream(path, std::ios::binary) << text;
}

class ContentCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(copy_.dir());
    std::filesystem::copy(kSource + "/content", copy_.dir(), std::filesystem::copy_options::recursive);
  }
  std::filesystem::path At(const std::string& relative) const { return copy_.dir() / relative; }
  ShellRun Verify() const { return Generator("--verify --content " + Quote(copy_.dir().string())); }
  ShellRun Regenerate() const { return Generator("--content " + Quote(copy_.dir().string())); }

  content_test::TempContent copy_;
};

TEST(ContentTables, TheShippedContentIsWhatItsTablesMake) {
  const ShellRun run = Generator("--verify");
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ContentCopy, AHandEditOfGeneratedContentFailsTheCheckWithFileAndField) {
  Edit(At("scene/00-game.json"), "\"costX2ComeBack\": 100", "\"costX2ComeBack\": 90");
  const ShellRun run = Verify();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("stale: scene/00-game.json: /Game#GameManager.costX2ComeBack: 90 in the file, 100 from "
                            "the tables"),
            std::string::npos)
      << run.output;
  // Regenerating puts the tables' value back.
  ASSERT_EQ(Regenerate().status, 0);
  EXPECT_EQ(Verify().status, 0);
  EXPECT_NE(ReadFile(At("scene/00-game.json")).find("\"costX2ComeBack\": 100"), std::string::npos);
}

TEST_F(ContentCopy, ATableChangedWithoutRegeneratingFailsTheCheckUntilRegenerated) {
  // The bakery's profit per cycle, 15 -> 20.
  Edit(At("tables/buildings.csv"), "0,Corner Bakery,Bakery_Management,500,2,15,",
       "0,Corner Bakery,Bakery_Management,500,2,20,");
  ShellRun run = Verify();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("stale: scene/10-cities.json: /Cities/City0/Buildings/B0#BuildingManager.profitBuilding: "
                            "\"15\" in the file, \"20\" from the tables"),
            std::string::npos)
      << run.output;
  run = Regenerate();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Verify().status, 0);
  EXPECT_NE(ReadFile(At("scene/10-cities.json")).find("\"profitBuilding\": \"20\""), std::string::npos);
}

// Each broken table is refused with its file, line (CSV) or place (JSON) and field, and
// nothing is written.
TEST_F(ContentCopy, ABrokenTableIsRefusedWithItsFileAndField) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* said;
  };
  const Case cases[] = {
      {"tables/buildings.csv", "0,Corner Bakery,Bakery_Management,500,2,15,", "0,Corner Bakery,Bakery,500,2,15,",
       "buildings.csv:2: business: 'Bakery' is not a business"},
      {"tables/buildings.csv", "0,Green Grocer,Grocery_Management,1500,2,", "0,Green Grocer,Grocery_Management,1500,two,",
       "buildings.csv:3: firemen: 'two' is not a whole number of 1 or more"},
      {"tables/quests.csv", "0,Set the Corner Bakery on fire,BurningBuilding,Corner Bakery,",
       "0,Set the Corner Bakery on fire,BurningBuilding,Corner Bakry,",
       "quests.csv:2: building: 'Corner Bakry' is not a building of city 0"},
      {"tables/quests.csv", ",Manager,1,Ava Brooks", ",Manager,1,Nobody",
       "quests.csv:2: rewardManager: 'Nobody' is not a manager in roster.csv"},
      {"tables/roster.csv", "Ava Brooks,Normal,Canada,", "Ava Brooks,Normal,Atlantis,",
       "roster.csv:2: country: 'Atlantis' is not a country"},
      {"tables/pacing.json", "\"speedUp\": 4.0", "\"speedUp\": \"fast\"", "pacing.json: speedUp: \"fast\" is not a number"},
      {"tables/economy.json", "\"starsAtStart\": 3", "\"starsAtStart\": -3",
       "economy.json: managerClasses.Legendary.starsAtStart: -3 is not a whole number of 1 or more"},
      {"tables/cities.json", "\"cols\": 4,", "\"colums\": 4,", "cities.json: [0].roads.cols: missing"},
  };
  const std::string scene = ReadFile(At("scene/10-cities.json"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const std::string before = ReadFile(At(c.file));
    Edit(At(c.file), c.from, c.to);
    const ShellRun run = Regenerate();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("the tables are refused"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(At("scene/10-cities.json")), scene);
    std::ofstream(At(c.file), std::ios::binary) << before;
  }
}

// firetown validate reads the tables too: a broken cell is refused with its file, line and
// column, and a table changed without regenerating with the scene's field it disagrees with.
TEST_F(ContentCopy, ValidateChecksTheTablesAndThatTheSceneIsWhatTheyMake) {
  const std::string validate = Quote(kBinary) + " validate " + Quote(copy_.dir().string());
  EXPECT_EQ(Shell(validate).status, 0);
  Edit(At("tables/buildings.csv"), "0,Corner Bakery,Bakery_Management,500,2,15,", "0,Corner Bakery,Bakery_Management,500,2,20,");
  Edit(At("tables/pacing.json"), "\"speedUp\": 4.0", "\"speedUp\": 5.0");
  ShellRun run = Shell(validate);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("tables/buildings.csv: line 2: profit: 20 here, but the scene has 15 "
                            "(Cities/City0/Buildings/B0#BuildingManager.profitBuilding): regenerate"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("tables/pacing.json: /speedUp: 5 here, but the scene has 4"), std::string::npos) << run.output;

  Edit(At("tables/quests.csv"), ",Manager,1,Ava Brooks", ",Managers,1,Ava Brooks");
  Edit(At("tables/roster.csv"), "name,class,country,skills", "name,class,country");
  Edit(At("tables/buildings.csv"), "0,Corner Bakery,", "0,,");
  run = Shell(validate);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("tables/quests.csv: line 2: reward: 'Managers' is not a reward"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("tables/roster.csv: line 1: the columns must be name,class,country,skills"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("tables/buildings.csv: line 2: name: empty"), std::string::npos) << run.output;
}

}  // namespace
