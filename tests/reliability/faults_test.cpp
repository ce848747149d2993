// Faults the reliability runs found, each pinned through the real executable: --fresh on a
// file that is not a save, script numbers out of range, a save that cannot be written, and
// the messages for saves that cannot be opened.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/store/save_code.h"
#include "engine/store/save_hold.h"
#include "store/temp_dir.h"
#include "support/read_file.h"
#include "support/run_sql.h"
#include "support/shell.h"

namespace {

const std::string kBinary = Quote(FIRETOWN_BINARY);
const std::string kSmallContent = Quote(std::string(FIRETOWN_SOURCE_DIR) + "/tests/core/content");

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

ShellRun Sim(const std::filesystem::path& save, const std::string& extra, const std::string& content = kSmallContent) {
  return Shell(kBinary + " sim --content " + content + " --save " + Quote(save.string()) + " --clock 1700000000 " + extra);
}

TEST(Fresh, RefusesToDeleteWhatIsNotASaveOfThisGame) {
  TempDir dir;
  const auto text = dir.path() / "notes.txt";
  WriteFile(text, "my shopping list\n");
  const auto foreign = dir.path() / "other.db";
  RunSql(foreign, "CREATE TABLE t (x); INSERT INTO t VALUES (42);");
  const std::string foreignBytes = ReadFile(foreign);
  for (const auto& file : {text, foreign}) {
    SCOPED_TRACE(file.string());
    const ShellRun run = Sim(file, "--fresh");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("is not a Firetown save, so it is not deleted"), std::string::npos) << run.output;
  }
  EXPECT_EQ(ReadFile(text), "my shopping list\n");
  EXPECT_EQ(ReadFile(foreign), foreignBytes);

  // A real save goes, but not when the file beside it under the analytics name is foreign.
  const auto save = dir.path() / "game.db";
  ASSERT_EQ(Sim(save, "").status, 0);
  const auto analytics = dir.path() / "game.analytics.jsonl";
  ASSERT_TRUE(std::filesystem::exists(analytics));
  WriteFile(analytics, "not analytics\n");
  EXPECT_EQ(Sim(save, "--fresh").status, 1);
  EXPECT_EQ(ReadFile(analytics), "not analytics\n");
  EXPECT_TRUE(std::filesystem::exists(save));

  std::filesystem::remove(analytics);
  const ShellRun fresh = Sim(save, "--fresh --dump");
  EXPECT_EQ(fresh.status, 0) << fresh.output;
  EXPECT_NE(fresh.output.find("\"NumberPlayGame\": 1"), std::string::npos) << "a fresh start counts launch 1";
}

struct BadNumber {
  const char* step;
  const char* error;  // what "step 1: ..." must say
};

class ScriptNumbers : public ::testing::TestWithParam<BadNumber> {};

TEST_P(ScriptNumbers, OutOfRangeIsTheStepsError) {
  TempDir dir;
  const auto script = dir.path() / "s.json";
  WriteFile(script, std::string("{\"steps\": [") + GetParam().step + "]}");
  const ShellRun run = Sim(dir.path() / "save.db", "--script " + Quote(script.string()));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(std::string("step 1: ") + GetParam().error), std::string::npos) << run.output;
}

const BadNumber kBadNumbers[] = {
    {R"({"frames": 2147483648})", "\"frames\" must be between 0 and 36288000, got 2147483648"},
    {R"({"frames": 18446744073709551615})", "\"frames\" must be between 0 and 36288000"},
    {R"({"frames": -1})", "\"frames\" must be between 0"},
    {R"({"frames": 1.5})", "\"frames\" must be a whole number"},
    {R"({"wait": 1e10})", "\"wait\" (seconds) must be between 0 and 604800"},
    {R"({"wait": -0.5})", "\"wait\" (seconds) must be between 0"},
    {R"({"clock": 1e300})", "\"clock\" (seconds forward, to at most 253402300799) must be between 0 and"},
    {R"({"clock": -1e18})", "\"clock\" (seconds forward, to at most 253402300799) must be between 0 and"},
    {R"({"clock": -1})", "\"clock\" (seconds forward, to at most 253402300799) must be between 0 and"},
    {R"({"drag": {"from": [10, 10], "to": [20, 20], "seconds": -3}})", "\"seconds\" must be between 0 and 604800"},
    {R"({"drag": {"from": [1e30, 10], "to": [20, 20], "seconds": 1}})", "\"from\" X must be between"},
    {R"({"pinch": {"center": [100, 100], "from": -5, "to": 50, "seconds": 1}})", "\"from\" must be between 0"},
    {R"({"tap": [10, 1e39]})", "\"tap\" Y must be between"},
    // An array index past any size_t is past the end, not a failure of the whole run.
    {R"({"expect": {"path": "analytics.99999999999999999999", "at_least": 0}})",
     "expected analytics.99999999999999999999 to exist"},
};

INSTANTIATE_TEST_SUITE_P(Table, ScriptNumbers, ::testing::ValuesIn(kBadNumbers));

TEST(ScriptNumbers, AClockStepCannotPassTheLatestClock) {
  TempDir dir;
  const auto script = dir.path() / "s.json";
  WriteFile(script, R"({"steps": [{"clock": 100}, {"clock": 253402300000}]})");
  const ShellRun run = Sim(dir.path() / "save.db", "--script " + Quote(script.string()));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("step 2: \"clock\" (seconds forward, to at most 253402300799) must be between 0 and "
                            "251702300699, got 253402300000"),
            std::string::npos)
      << run.output;
}

TEST(JsonNumbers, ANumberBeyondADoubleIsLocatedInAScript) {
  TempDir dir;
  const auto script = dir.path() / "s.json";
  WriteFile(script, "{\"steps\": [\n  {\"frames\": 1},\n  {\"wait\": 1e999}\n]}");
  const ShellRun run = Sim(dir.path() / "save.db", "--script " + Quote(script.string()));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("s.json: line 3, column 12: not valid JSON: a number too large at /steps/1/wait"),
            std::string::npos)
      << run.output;
}

// A save whose writes all fail, the way a full disk or a read-only file fails them (a trigger
// works as root too, where file permissions do not).
TEST(UnwritableSave, ThePlayerIsToldAndTheCommandFails) {
  TempDir dir;
  const auto save = dir.path() / "save.db";
  ASSERT_EQ(Sim(save, "").status, 0);
  RunSql(save, "CREATE TRIGGER full BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
  const auto script = dir.path() / "s.json";
  // The default content, which carries the panel: a spend of money is a flush.
  WriteFile(script, R"({"steps": [{"wait": 1},
      {"expect": {"path": "saveProblem.shown", "equals": true}},
      {"click": "Canvas/SaveProblem/Box/Window/ButOk"},
      {"expect": {"path": "saveProblem.shown", "equals": false}},
      {"dump": "after"}]})");
  const ShellRun run =
      Sim(save, "--script " + Quote(script.string()), Quote(std::string(FIRETOWN_SOURCE_DIR) + "/content"));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("firetown sim: progress could not be saved: cannot write"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("database or disk is full"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"reason\":\"cannot write '"), std::string::npos) << "the panel names the reason";
  EXPECT_NE(run.output.find("could not be saved to the save '" + save.string() + "' and are lost"), std::string::npos)
      << "the quit names what it drops as an error\n"
      << run.output;

  // Once the disk takes writes again the game saves as before and exits 0.
  RunSql(save, "DROP TRIGGER full;");
  const ShellRun again = Sim(save, "");
  EXPECT_EQ(again.status, 0) << again.output;
}

// Saves that cannot be opened: the message names the file, says what is wrong in plain words
// and what the player can do, and the file is left exactly as it was (nothing is written over
// it, whatever the game then starts on).
TEST(DamagedSave, TheMessageSaysWhatIsWrongAndTheFileIsKept) {
  TempDir dir;
  const auto good = dir.path() / "good.db";
  ASSERT_EQ(Sim(good, "").status, 0);
  const std::string saved = ReadFile(good);
  ASSERT_GT(saved.size(), 4096u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string torn = saved;
  for (size_t i = 4096; i < torn.size(); ++i) torn[i] = static_cast<char>(i * 7);
  const Case cases[] = {
      {"malformed.db", torn, "is damaged and cannot be read (its integrity check failed: "},
      {"truncated.db", saved.substr(0, 4096 + 100), "is damaged and cannot be read"},
      {"garbage.db", std::string(9000, 'x'), "is not a Firetown save (it is not a database)"},
      {"empty.db", "", "is empty (0 bytes): the file was cut off and holds no progress"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.path() / c.name;
    WriteFile(file, c.bytes);
    // The game may start on a stand-in (and offer a backup); the message is what counts here.
    const ShellRun run = Sim(file, "");
    EXPECT_NE(run.output.find("'" + file.string() + "' " + c.says), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("The file is left as it is: move it away (or delete it) to start a new game"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("PRAGMA"), std::string::npos) << "no SQL in a player's message: " << run.output;
    EXPECT_EQ(ReadFile(file), c.bytes);
  }
  const ShellRun folder = Sim(dir.path(), "");
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.output.find("is a folder, not a file"), std::string::npos) << folder.output;
  // Run in an empty folder: an unnamed save must leave nothing behind there (no ".lock").
  const auto here = dir.path() / "here";
  std::filesystem::create_directory(here);
  const ShellRun unnamed =
      Shell("cd " + Quote(here.string()) + " && " + kBinary + " sim --content " + kSmallContent + " --save ''");
  EXPECT_NE(unnamed.status, 0);
  EXPECT_NE(unnamed.output.find("the save path is empty"), std::string::npos) << unnamed.output;
  EXPECT_EQ(unnamed.output.find("journal"), std::string::npos) << unnamed.output;
  EXPECT_TRUE(std::filesystem::is_empty(here)) << "an unnamed save left files in the working folder";
}

}  // namespace

namespace {

// A disk that refuses for the moment (full, over a file-size limit, read-only) is not a damaged
// save: the launch stops with the reason, offers nothing that would move the save, and the
// file stays exactly as it was.
void ExpectRefusedNotDamaged(const std::filesystem::path& save, const std::string& prefix, const std::string& what) {
  SCOPED_TRACE(what);
  const std::string bytes = ReadFile(save);
  const ShellRun run = Shell(prefix + kBinary + " sim --content " + kSmallContent + " --save " + Quote(save.string()) +
                             " --clock 1700000000");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("cannot "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("is left as it is"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("damaged"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(save), bytes);
  for (const auto& item : std::filesystem::directory_iterator(save.parent_path()))
    EXPECT_EQ(item.path().filename().string().find(".damaged-"), std::string::npos) << item.path();
}

struct Mount {
  std::filesystem::path at;
  bool mounted = false;
  ~Mount() {
    if (mounted) Shell("umount " + Quote(at.string()));
  }
};

}  // namespace

TEST(DiskTrouble, AFileSizeLimitIsNotADamagedSave) {
  TempDir dir;
  const auto save = dir.path() / "save.db";
  ASSERT_EQ(Sim(save, "").status, 0);
  // The shell ignores SIGXFSZ, so an over-limit write fails with EFBIG rather than killing.
  ExpectRefusedNotDamaged(save, "trap '' XFSZ; ulimit -f 2; ", "file-size limit");
}

TEST(DiskTrouble, AFullOrReadOnlyDiskIsNotADamagedSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "a small disk of its own needs root (the file-size limit test runs anyway)";
  TempDir dir;
  Mount disk{dir.path() / "disk"};
  std::filesystem::create_directory(disk.at);
  if (Shell("mount -t tmpfs -o size=256k tmpfs " + Quote(disk.at.string())).status != 0)
    GTEST_SKIP() << "this machine does not allow mounting a tmpfs";
  disk.mounted = true;
  const auto save = disk.at / "save.db";
  ASSERT_EQ(Sim(save, "").status, 0);
  // Fill what is left; a failed write of the filler is the point.
  Shell("cat /dev/zero > " + Quote((disk.at / "filler").string()));
  ExpectRefusedNotDamaged(save, "", "full disk");
  std::filesystem::remove(disk.at / "filler");
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(save.string() + suffix);
  ASSERT_EQ(Shell("mount -o remount,ro " + Quote(disk.at.string())).status, 0);
  ExpectRefusedNotDamaged(save, "", "read-only disk");
}

namespace {

struct BadScript {
  const char* name;
  std::string text;
  const char* error;  // what the output must say
};

}  // namespace

// Scripts the runner used to take the wrong way: too deep for the stack, bounds that compare
// as nothing, a false restart, a key given twice, a folder.
TEST(ScriptFaults, EachIsRefusedWithItsPlace) {
  TempDir dir;
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  const BadScript cases[] = {
      {"deep dump", "{\"steps\": [{\"dump\": " + deep + "}]}", "line 1, column 274: not valid JSON: nested deeper than 256"},
      {"deep expect", "{\"steps\": [{\"expect\": {\"path\": \"time\", \"equals\": " + deep + "}}]}",
       "nested deeper than 256 levels"},
      {"nan bound", R"({"steps": [{"expect": {"path": "time.frame", "at_least": "nan"}}]})",
       "step 1: at_least must be a finite number, got \"nan\""},
      {"inf bound", R"({"steps": [{"expect": {"path": "time.frame", "at_most": "inf"}}]})",
       "step 1: at_most must be a finite number"},
      {"restart false", R"({"steps": [{"restart": false}]})", "step 1: \"restart\" must be true"},
      {"duplicated key", "{\"steps\": [\n  {\"frames\": 1, \"frames\": 2}\n]}",
       "line 2, column 17: not valid JSON: the key \"frames\" is given twice in one object"},
  };
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.name);
    const auto script = dir.path() / "s.json";
    WriteFile(script, c.text);
    const ShellRun run = Sim(dir.path() / "save.db", "--script " + Quote(script.string()));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
  }
  const ShellRun folder = Sim(dir.path() / "save.db", "--script " + Quote(dir.path().string()));
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.output.find("is a folder, not a file"), std::string::npos) << folder.output;
}

// A save code may hold only what the game could have written, and an export never writes
// over the save, nor over another file unasked.
TEST(SaveCodeFaults, AForeignKeyOrNumberIsRefusedAndExportKeepsFiles) {
  TempDir dir;
  const auto save = dir.path() / "save.db";
  ASSERT_EQ(Sim(save, "").status, 0);
  const std::string saved = ReadFile(save);
  const std::string save_ = kBinary + " save --save " + Quote(save.string()) + " ";
  struct Code {
    const char* name;
    engine::SaveEntries entries;
    const char* error;
  };
  const Code codes[] = {
      {"key not UTF-8", {{"Total\xff\xfeMoney", engine::StoredValue(int32_t{1})}}, "a key that is not text"},
      {"NaN", {{"ValueZoomCamera", engine::StoredValue(std::nanf(""))}}, "not a finite number (\"ValueZoomCamera\")"},
      {"infinity", {{"ValueZoomCamera", engine::StoredValue(HUGE_VALF)}}, "not a finite number"},
  };
  for (const Code& c : codes) {
    SCOPED_TRACE(c.name);
    const auto file = dir.path() / "code.txt";
    WriteFile(file, engine::EncodeSaveCode(c.entries));
    const ShellRun run = Shell(save_ + "import " + Quote(file.string()));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(save), saved);
  }
  const ShellRun self = Shell(save_ + "export " + Quote(save.string()));
  EXPECT_NE(self.status, 0);
  EXPECT_NE(self.output.find("is the save itself"), std::string::npos) << self.output;
  EXPECT_EQ(ReadFile(save), saved);
  const auto other = dir.path() / "notes.txt";
  WriteFile(other, "mine");
  const ShellRun asked = Shell(save_ + "export " + Quote(other.string()));
  EXPECT_NE(asked.status, 0);
  EXPECT_NE(asked.output.find("exists: give another file, or --force"), std::string::npos) << asked.output;
  EXPECT_EQ(ReadFile(other), "mine");
  EXPECT_EQ(Shell(save_ + "export " + Quote(other.string()) + " --force").status, 0);
  EXPECT_EQ(ReadFile(other).rfind("FT1_", 0), 0u);
}

// The lock beside a save: never a file the game did not make, never through a link, and
// matched on the file a link names, so a held save is refused whatever path reaches it.
TEST(SaveLock, ForeignFilesLinksAndHeldSaves) {
  TempDir dir;
  const auto gemfile = dir.path() / "Gemfile";
  WriteFile(gemfile, "source 'https://rubygems.org'\n");
  WriteFile(dir.path() / "Gemfile.lock", "GEM\n  specs:\n");
  const ShellRun foreign = Sim(gemfile, "");
  EXPECT_EQ(foreign.status, 1) << foreign.output;
  EXPECT_NE(foreign.output.find("is not the game's lock file: it is left as it is"), std::string::npos) << foreign.output;
  EXPECT_EQ(ReadFile(dir.path() / "Gemfile.lock"), "GEM\n  specs:\n");

  const auto save = dir.path() / "s.db";
  ASSERT_EQ(Sim(save, "").status, 0);
  const auto target = dir.path() / "precious.txt";
  WriteFile(target, "keep me");
  std::filesystem::remove(save.string() + ".lock");
  std::filesystem::create_symlink(target, save.string() + ".lock");
  const ShellRun linked = Sim(save, "");
  EXPECT_EQ(linked.status, 1) << linked.output;
  EXPECT_NE(linked.output.find("is a link, not the game's lock file"), std::string::npos) << linked.output;
  EXPECT_EQ(ReadFile(target), "keep me");
  std::filesystem::remove(save.string() + ".lock");

  // A running game holds the save; a path through a link to it is the same save.
  const auto alias = dir.path() / "alias.db";
  std::filesystem::create_symlink(save, alias);
  auto hold = engine::SaveHold::Take(save, "the test's game");
  const ShellRun second = Sim(alias, "");
  EXPECT_EQ(second.status, 1) << second.output;
  EXPECT_NE(second.output.find("is in use by a running game (the test's game"), std::string::npos) << second.output;
  const ShellRun set = Shell(kBinary + " save --save " + Quote(alias.string()) + " set TotalWheel int 5");
  EXPECT_NE(set.status, 0);
  EXPECT_NE(set.output.find("in use by a running game"), std::string::npos) << set.output;
  const std::string saved = ReadFile(save);
  const ShellRun fresh = Sim(save, "--fresh");
  EXPECT_EQ(fresh.status, 1) << fresh.output;
  EXPECT_NE(fresh.output.find("in use by a running game"), std::string::npos) << fresh.output;
  EXPECT_EQ(ReadFile(save), saved);

  // A save path that is a link to nothing is refused, not made a new game somewhere else.
  const auto dangling = dir.path() / "dangling.db";
  std::filesystem::create_symlink(dir.path() / "moved-away.db", dangling);
  const ShellRun nowhere = Sim(dangling, "");
  EXPECT_EQ(nowhere.status, 1) << nowhere.output;
  EXPECT_NE(nowhere.output.find("moved-away.db', which does not exist"), std::string::npos) << nowhere.output;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "moved-away.db"));
}

// Counts at the largest int, pressed through the real buttons: the building's upgrade button
// leaves the level there (no wrap, no charge), and the save summary names the city after it.
TEST(Overflow, AnUpgradeAtTheLargestLevelAndTheLastCityIndex) {
  TempDir dir;
  const auto save = dir.path() / "save.db";
  const std::string content = Quote(std::string(FIRETOWN_SOURCE_DIR) + "/content");
  ASSERT_EQ(Sim(save, "", content).status, 0);
  const std::string save_ = kBinary + " save --save " + Quote(save.string()) + " ";
  const std::string money(60, '9');
  for (const std::string& set : {std::string("BuildingState0 int 2"), std::string("BuildingLevel0 int 2147483647"),
                                 std::string("NumberPlayGame int 5"), "TotalMoney string " + money})
    ASSERT_EQ(Shell(save_ + "set " + set).status, 0) << set;
  const auto script = dir.path() / "s.json";
  WriteFile(script, R"({"steps": [{"wait": 1},
      {"click": "Canvas/Labels/City0/Label0/EarnState"},
      {"click": "Canvas/Panels/BoxBuildingUpgrade/Window/ButUpgrade"},
      {"click": "Canvas/Panels/BoxBuildingUpgrade/Window/ButUpgrade"}]})");
  const ShellRun run = Sim(save, "--script " + Quote(script.string()), content);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Shell(save_ + "get BuildingLevel0").output, "2147483647\n");
  EXPECT_EQ(Shell(save_ + "get TotalMoney").output, money + "\n") << "nothing is charged for no upgrade";

  // The last city index through an import, whose summary counts cities from 1.
  const auto code = dir.path() / "code.txt";
  WriteFile(code, engine::EncodeSaveCode(engine::SaveEntries{{"IndexLevelMap", engine::StoredValue(INT32_MAX)}}));
  const ShellRun import = Shell(save_ + "import " + Quote(code.string()) + " --content " + kSmallContent);
  EXPECT_EQ(import.status, 0) << import.output;
  EXPECT_NE(import.output.find("city 2147483648"), std::string::npos) << import.output;
}

// A models.json cut off is a located problem of the content, not "content is sound".
TEST(ValidateFaults, ACutOffModelsFileIsAProblem) {
  TempDir dir;
  const auto content = dir.path() / "content";
  std::filesystem::copy(std::string(FIRETOWN_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
  const std::string models = ReadFile(content / "models.json");
  WriteFile(content / "models.json", models.substr(0, models.size() / 2));
  const ShellRun run = Shell(kBinary + " validate --content " + Quote(content.string()));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("models.json: "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("content is sound"), std::string::npos) << run.output;
}

// Recipe and layout values of the wrong type or past any sane range: each was passed by
// validate and failed later (a raw type error with no place, or a first fire that cannot be
// clicked). Each must be refused naming its file and JSON path.
TEST(ValidateFaults, BadRecipeAndLayoutNumbersAreRefusedWithTheirPlace) {
  TempDir dir;
  const auto content = dir.path() / "content";
  std::filesystem::copy(std::string(FIRETOWN_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
  // The camera's zoom range lives deep in the game object: found rather than pinned.
  const nlohmann::json game = nlohmann::json::parse(ReadFile(content / "scene/00-game.json"));
  std::string zoom;
  const nlohmann::json flat = game.flatten();
  const std::string tail = "/minMaxViewCam/0";
  for (auto it = flat.begin(); it != flat.end(); ++it)
    if (it.key().size() >= tail.size() && it.key().compare(it.key().size() - tail.size(), tail.size(), tail) == 0)
      zoom = it.key().substr(0, it.key().size() - 2);
  ASSERT_FALSE(zoom.empty());
  struct Case {
    std::string file;
    std::string pointer;  // where the value goes; the message must name it (or `place`)
    nlohmann::json value;
    std::string place = "";
  };
  const std::string cities = "/objects/0/children/0/children/2";
  const std::vector<Case> cases = {
      {"sounds.json", "/clips/Siren/voices/0/volume", "loud"},
      {"sounds.json", "/clips/Siren/voices/0/detune", {6, 1e300}, "/clips/Siren/voices/0/detune/1"},
      {"sounds.json", "/clips/Siren/voices/0/wave", "hum"},
      {"sounds.json", "/clips/Siren/reverb", "wet"},
      {"sprites.json", "/sprites/ButtonRed/layers/0/radius", "26"},
      {"sprites.json", "/sprites/ButtonRed/layers/0/fill", "#GG0000"},
      {"sprites.json", "/sprites/ButtonRed/size/0", -5},
      {"scene/10-cities.json", cities + "/position/0", 9.2e18},
      {"scene/10-cities.json", cities + "/rotation", {0, -1e308, 0}, cities + "/rotation/1"},
      {"scene/20-ui.json", "/objects/0/children/0/components/0/fields/anchorMin/0", -1e6},
      {"scene/00-game.json", zoom + "/1", 1.8e19},
      {"scene/00-game.json", zoom, {30.0, 20.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.pointer);
    const auto path = content / c.file;
    const std::string original = ReadFile(path);
    nlohmann::json doc = nlohmann::json::parse(original);
    const nlohmann::json::json_pointer at(c.pointer);
    ASSERT_TRUE(doc.contains(at.parent_pointer())) << "the fixture moved";
    doc[at] = c.value;
    WriteFile(path, doc.dump(1));
    const ShellRun run = Shell(kBinary + " validate --content " + Quote(content.string()));
    WriteFile(path, original);
    const std::string expected = c.file + ": " + (c.place.empty() ? c.pointer : c.place) + ": ";
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(expected), std::string::npos) << "expected " << expected << " in\n" << run.output;
    EXPECT_EQ(run.output.find("content is sound"), std::string::npos) << run.output;
  }
}
