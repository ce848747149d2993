// A save that cannot be opened is never started over: the game keeps the damaged file
// aside, offers the newest good backup on the restore panel and restores it on
// confirmation; without a backup it offers a new game. Driven through the real executable.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "store/temp_dir.h"
#include "support/read_file.h"
#include "support/shell.h"

namespace {

class DamagedSave : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path save = dir.path() / "save.db";
  const std::string damage = "SQLite format 3 - torn in half by a dying disk";

  ShellRun Run(const std::string& command) { return Shell(Quote(FIRETOWN_BINARY) + " " + command); }
  ShellRun Sim(const std::string& steps) {
    const auto script = dir.path() / "script.json";
    std::ofstream(script, std::ios::trunc) << "{\"steps\": [" << steps << "]}";
    return Run("sim --save " + Quote(save.string()) + " --seed 1 --clock 1700000000 --script " + Quote(script.string()));
  }
  void Damage() {
    std::ofstream(save, std::ios::binary | std::ios::trunc) << damage;
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(save.string() + suffix);
  }
  // The files beside the save that hold the damaged bytes.
  int KeptAside() {
    int kept = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
      if (item.path().filename().string().rfind("save.damaged-", 0) != 0) continue;
      EXPECT_EQ(ReadFile(item.path()), damage) << item.path();
      ++kept;
    }
    return kept;
  }
};

TEST_F(DamagedSave, TheNewestGoodBackupIsOfferedAndRestoredAndTheDamagedFileKept) {
  ASSERT_EQ(Run("save --save " + Quote(save.string()) + " set TotalMoney string 777777").status, 0);
  ASSERT_EQ(Run("save --save " + Quote(save.string()) + " set NumberPlayGame int 3").status, 0);
  ASSERT_EQ(Sim(R"({"frames": 1})").status, 0);  // this launch takes the backup
  Damage();

  const ShellRun run = Sim(R"(
    {"frames": 2},
    {"expect": {"path": "saves.damaged", "equals": true}},
    {"expect": {"path": "panels.boxRestore", "equals": true}},
    {"expect": {"path": "texts.Canvas/SaveCare/BoxRestore/Window/Header/Title", "equals": "SAVE DAMAGED"}},
    {"expect": {"path": "texts.Canvas/SaveCare/BoxRestore/Window/Backup/TextBackupSummary",
                "equals": "$777.7K \u00b7 Maple Street \u00b7 0 managers"}},
    {"expect": {"path": "wallet.totalMoney", "equals": "777777"}},
    {"click": "Canvas/SaveCare/BoxRestore/Window/ButRestoreBackup"},
    {"frames": 2},
    {"expect": {"path": "saves.damaged", "equals": false}},
    {"expect": {"path": "panels.boxRestore", "equals": false}},
    {"expect": {"path": "store.TotalMoney", "equals": "777777"}})");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(KeptAside(), 1);
  EXPECT_EQ(Run("save --save " + Quote(save.string()) + " get TotalMoney").output.find("777777"), 0u);
}

TEST_F(DamagedSave, WithoutABackupANewGameStartsOnlyWhenThePlayerSaysSo) {
  Damage();
  // Closing the game at the panel changes nothing on disk.
  ASSERT_EQ(Sim(R"({"frames": 2}, {"expect": {"path": "panels.boxRestore", "equals": true}})").status, 0);
  EXPECT_EQ(ReadFile(save), damage);
  EXPECT_EQ(KeptAside(), 0);

  const ShellRun run = Sim(R"(
    {"frames": 2},
    {"expect": {"path": "texts.Canvas/SaveCare/BoxRestore/Window/Backup/TextBackupNumber", "equals": "NO BACKUP"}},
    {"click": "Canvas/SaveCare/BoxRestore/Window/ButNewGame"},
    {"frames": 2},
    {"expect": {"path": "saves.damaged", "equals": false}},
    {"expect": {"path": "panels.boxRestore", "equals": false}},
    {"expect": {"path": "tutorialStep", "equals": 1}})");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(KeptAside(), 1);
}

// NEW GAME on a disk that takes no new file (a file-size limit; the shell ignores SIGXFSZ so
// the write fails rather than kills): the launch after it fails, the run stops with exit 1
// and the reason, no step runs on a world that is not there, and the damaged file is kept,
// byte for byte, with nothing half-made in its place.
TEST_F(DamagedSave, ANewGameThatCannotBeWrittenStopsWithTheReasonAndKeepsTheSave) {
  Damage();
  const auto script = dir.path() / "script.json";
  std::ofstream(script, std::ios::trunc) << R"({"steps": [
    {"frames": 2},
    {"click": "Canvas/SaveCare/BoxRestore/Window/ButNewGame"},
    {"frames": 2},
    {"expect": {"path": "tutorialStep", "equals": 1}}]})";
  const ShellRun run = Shell("trap '' XFSZ; ulimit -f 8; " + Quote(FIRETOWN_BINARY) + " sim --save " +
                             Quote(save.string()) + " --seed 1 --clock 1700000000 --script " + Quote(script.string()));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("step 2: the game could not start again\ncannot create the save '" + save.string() + "'"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("step 4"), std::string::npos) << run.output;
  EXPECT_EQ(KeptAside(), 1);
  EXPECT_FALSE(std::filesystem::exists(save));

  // With room again, the new game the player asked for starts; the damaged file stays aside.
  const ShellRun again = Sim(R"({"frames": 2}, {"expect": {"path": "tutorialStep", "equals": 1}})");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(KeptAside(), 1);
}

}  // namespace
