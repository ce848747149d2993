// `firetown save`: the support tool edits a save through the game's own store code, and every
// write has reached the disk when the command ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fstream>

#include "engine/store/backups.h"
#include "engine/store/save_hold.h"
#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"
#include "support/read_file.h"
#include "support/shell.h"

namespace {

// Leaves the error messages out of the output, so tests can compare it exactly. The action goes to
// the shell unquoted because it holds several words; a path or special character inside it has to
// be quoted by the caller.
ShellRun Save(const std::filesystem::path& file, const std::string& action) {
  return Shell(Quote(FIRETOWN_BINARY) + " save --save " + Quote(file.string()) + " " + action, false);
}

// With its error messages.
ShellRun SaveSaying(const std::filesystem::path& file, const std::string& action) {
  return Shell(Quote(FIRETOWN_BINARY) + " save --save " + Quote(file.string()) + " " + action);
}

// Each Save call is a process of its own, so a value one call writes and a later call reads has
// gone through the file.
TEST(SaveCommand, SetGetListDeleteThroughTheStore) {
  TempDir dir;
  const auto file = dir.path() / "save.db";
  EXPECT_EQ(Save(file, "list").status, 1);  // reading never creates a save
  EXPECT_FALSE(std::filesystem::exists(file));

  EXPECT_EQ(Save(file, "set TotalMoney string 5000").status, 0);
  EXPECT_EQ(Save(file, "set TotalWheel int -3").status, 0);
  EXPECT_EQ(Save(file, "set ValueZoomCamera float 2.5").status, 0);
  {
    // Opened fresh, so only what was flushed is there.
    auto store = engine::SqliteStore::Open(file);
    EXPECT_EQ(store->GetString("TotalMoney", ""), "5000");
    EXPECT_EQ(store->GetInt("TotalWheel", 0), -3);
    // 2.5 has an exact binary form, so plain equality works here.
    EXPECT_EQ(store->GetFloat("ValueZoomCamera", 0), 2.5f);
  }
  EXPECT_EQ(Save(file, "get TotalMoney").output, "5000\n");
  EXPECT_EQ(Save(file, "get Missing").status, 1);
  // One line per key: name, type and value, separated by tabs.
  EXPECT_EQ(Save(file, "list").output,
            "TotalMoney\tstring\t5000\nTotalWheel\tint\t-3\nValueZoomCamera\tfloat\t2.5\n");

  // Bad values are refused and change nothing.
  EXPECT_EQ(Save(file, "set TotalWheel int 12x").status, 2);
  // Status 2 marks a request that is itself wrong, such as a bad number or an unknown type; status
  // 1 above means the save or the key was not there.
  EXPECT_EQ(Save(file, "set ValueZoomCamera float nan").status, 2);
  EXPECT_EQ(Save(file, "set TotalWheel bool 1").status, 2);
  EXPECT_EQ(Save(file, "get TotalWheel").output, "-3\n");

  EXPECT_EQ(Save(file, "delete TotalWheel").status, 0);
  EXPECT_EQ(Save(file, "get TotalWheel").status, 1);
  EXPECT_EQ(Save(file, "delete-all").status, 0);
  EXPECT_EQ(Save(file, "list").output, "");
}

TEST(SaveCommand, WritesAreRefusedWhileARunningGameHoldsTheSave) {
  TempDir dir;
  const auto file = dir.path() / "save.db";
  ASSERT_EQ(Save(file, "set TotalMoney string 5000").status, 0);
  // The code file has to exist before the hold is taken, so that the import below is refused
  // because of the hold and not for want of a file.
  ASSERT_EQ(Save(file, "export " + Quote((dir.path() / "code.txt").string())).status, 0);
  {
    // The test process plays the running game. The hold lasts until this block ends, and its label
    // comes back in the refusal message.
    auto hold = engine::SaveHold::Take(file, "firetown play");
    EXPECT_THROW(engine::SaveHold::Take(file, "firetown sim"), engine::StoreError) << "one game per save";
    for (const char* write : {"set TotalMoney string 1", "delete TotalMoney", "delete-all", "import code.txt"}) {
      // The bare "import code.txt" is a marker in the list; it is swapped for the quoted full
      // path, which is known only at run time.
      const ShellRun run = SaveSaying(file, std::string(write) == "import code.txt"
                                                ? "import " + Quote((dir.path() / "code.txt").string())
                                                : write);
      EXPECT_EQ(run.status, 1) << write;
      // The match stops at "process" because what follows differs from run to run.
      EXPECT_NE(run.output.find("in use by a running game (firetown play, process"), std::string::npos) << run.output;
    }
    // Reading is fine while it runs.
    EXPECT_EQ(Save(file, "get TotalMoney").output, "5000\n");
    EXPECT_EQ(Save(file, "export").status, 0);
  }
  // The hold goes with the game.
  EXPECT_EQ(Save(file, "set TotalMoney string 1").status, 0);
  EXPECT_EQ(Save(file, "get TotalMoney").output, "1\n");
}

TEST(SaveCommand, ExportThenImportReproducesEveryKeyAndADamagedCodeChangesNothing) {
  TempDir dir;
  const auto from = dir.path() / "phone.db", to = dir.path() / "laptop.db";
  const auto code = dir.path() / "code.txt", bad = dir.path() / "bad.txt";
  // The money has 20 digits, more than a 64-bit integer holds, and 0.1 has no exact binary form,
  // so both would show a lossy round trip. The single quotes keep the shell from splitting the
  // command at the semicolons.
  for (const char* set : {"set TotalMoney string 98765432109876543210", "set IndexLevelMap int 1",
                          "set ManagerUnlock3 int 1", "set ManagerUnlock4 int 0", "set ValueZoomCamera float 0.1",
                          "set IndexFireman7 string '0;2;5'"}) {
    ASSERT_EQ(Save(from, set).status, 0);
  }
  ASSERT_EQ(Save(to, "set TotalMoney string 42").status, 0);
  ASSERT_EQ(Save(from, "export " + Quote(code.string())).status, 0);

  std::string text = ReadFile(code);
  // Changes one character in the middle and keeps the length. An 'A' becomes 'B' and anything else
  // becomes 'A', so the text always differs.
  text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
  std::ofstream(bad) << text;
  const ShellRun refused = SaveSaying(to, "import " + Quote(bad.string()));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("checksum does not match"), std::string::npos) << refused.output;
  EXPECT_EQ(Save(to, "list").output, "TotalMoney\tstring\t42\n");
  EXPECT_FALSE(std::filesystem::exists(to.string() + ".backups")) << "a refused code takes no backup either";

  const ShellRun imported = SaveSaying(to, "import " + Quote(code.string()));
  EXPECT_EQ(imported.status, 0) << imported.output;
  // The money is cut, not rounded: 98.765 shows as 98.7. Of the two ManagerUnlock keys just the
  // one set to 1 counts, hence one manager.
  EXPECT_NE(imported.output.find("imported 6 keys: $98.7Qui\tHarbor Bay\t1 manager"), std::string::npos)
      << imported.output;
  EXPECT_EQ(Save(to, "list").output, Save(from, "list").output);
  // The save it replaced is kept.
  EXPECT_NE(Save(to, "backups").output.find("1\t"), std::string::npos);
  engine::BackupShelf shelf(to, [](const auto& p) -> std::unique_ptr<engine::SavedStore> { return engine::SqliteStore::Open(p); });
  // Exactly one, from the accepted import, and it holds the 42 that was there before.
  ASSERT_EQ(shelf.List().size(), 1u);
  EXPECT_EQ(std::get<std::string>(shelf.Read(shelf.List()[0]).at("TotalMoney")), "42");
}

TEST(SaveCommand, BackupsAreListedNewestFirstAndOneRestoresOverADamagedSave) {
  TempDir dir;
  const auto file = dir.path() / "save.db";
  engine::BackupShelf shelf(file, [](const auto& p) -> std::unique_ptr<engine::SavedStore> { return engine::SqliteStore::Open(p); });
  {
    auto store = engine::SqliteStore::Open(file);
    for (const char* money : {"1500", "2500000"}) {
      store->SetString("TotalMoney", money);
      store->Flush();
      // The text length spaces the times: "1500" adds 240 s (22:17) and "2500000" adds 420 s
      // (22:20), so the larger sum is the newer backup.
      shelf.Take(*store, 1700000000 + std::string(money).size() * 60);
    }
  }
  std::ofstream(file, std::ios::trunc) << "garbage where the save was";
  // A write-ahead log left behind could be replayed by SQLite over the garbage. Removing a file
  // that does not exist is no error.
  std::filesystem::remove(file.string() + "-wal");
  EXPECT_EQ(Save(file, "backups").output,
            "1\t2023-11-14 22:20\t$2.50M\tMaple Street\t0 managers\n"
            "2\t2023-11-14 22:17\t$1.5K\tMaple Street\t0 managers\n");
  EXPECT_EQ(Save(file, "restore 3").status, 2);

  // Picks the older entry, which shows that the number is obeyed and the newest is not simply
  // taken.
  const ShellRun restored = SaveSaying(file, "restore 2");
  EXPECT_EQ(restored.status, 0) << restored.output;
  EXPECT_NE(restored.output.find("the damaged save is kept as"), std::string::npos) << restored.output;
  EXPECT_EQ(Save(file, "get TotalMoney").output, "1500\n");
  int kept = 0;
  for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    if (item.path().filename().string().rfind("save.damaged-", 0) == 0) {
      ++kept;
      EXPECT_EQ(ReadFile(item.path()), "garbage where the save was");
    }
  }
  // The refused "restore 3" set nothing aside; the one copy comes from the restore that ran.
  EXPECT_EQ(kept, 1);
}

}  // namespace
