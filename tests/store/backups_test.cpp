// Backups of a save, for both kinds of save file (SQLite natively, the browser's file):
// consistent copies, the newest five kept, and restoring one over a damaged save without
// losing the damaged file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/backups.h"
#include "engine/store/file_store.h"
#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"
#include "support/read_file.h"

namespace engine {
namespace {

// Takes, lists, reads and restores backups of a save in a temporary folder, running the same tests
// for both store kinds by handing each kind's opener to a BackupShelf. Timestamps are passed in
// instead of read from a clock, which makes dates and file names predictable. WriteFile replaces a
// file with raw bytes to plant damage or strangers in the folder, so a store that has the save
// open must be closed first. The last test is for SQLite alone, since it edits that format's
// header.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The opener serves both the tests and the shelf, and the file name supplies the extension that
// backups and set-aside files carry.
struct Kind {
  const char* name;
  const char* file;
  BackupShelf::Opener open;
};

// Both Open functions accept a further optional argument, so lambdas reduce them to a path and
// return the common SavedStore type.
const Kind kKinds[] = {
    {"sqlite", "save.db", [](const std::filesystem::path& p) -> std::unique_ptr<SavedStore> { return SqliteStore::Open(p); }},
    {"file", "save.dat", [](const std::filesystem::path& p) -> std::unique_ptr<SavedStore> { return FileStore::Open(p); }},
};

class Backups : public ::testing::TestWithParam<Kind> {
 protected:
  TempDir dir;
  // The order of these members matters: the path needs the folder, and the shelf needs the path.
  std::filesystem::path save = dir.path() / GetParam().file;
  BackupShelf shelf{save, GetParam().open};

  // A missing key or a value that is not a string throws, which fails the test instead of
  // comparing a default.
  std::string Money(const BackupFile& backup) { return std::get<std::string>(shelf.Read(backup).at("TotalMoney")); }
};

TEST_P(Backups, KeepTheNewestFiveAsConsistentCopiesNumberedNewestFirst) {
  auto store = GetParam().open(save);
  const int64_t t0 = 1700000000;
  // Seven copies hold 100 to 700. Number 1 is then 700, number 5 is 300, and the copies with 100
  // and 200 are pruned.
  for (int i = 1; i <= 7; ++i) {
    store->SetString("TotalMoney", std::to_string(i * 100));
    store->Flush();
    store->SetString("TotalMoney", "unflushed");  // pending writes are not part of a copy
    shelf.Take(*store, t0 + i * 60);
  }
  const auto backups = shelf.List();
  ASSERT_EQ(backups.size(), 5u);
  for (int n = 1; n <= 5; ++n) {
    const BackupFile& backup = backups[static_cast<size_t>(n - 1)];
    EXPECT_EQ(backup.number, n);
    EXPECT_EQ(Money(backup), std::to_string((8 - n) * 100));
    EXPECT_EQ(backup.takenAt, t0 + (8 - n) * 60);
  }
  // Seven minutes after t0, in UTC, with the seconds left out.
  EXPECT_EQ(BackupShelf::FormatDate(backups[0].takenAt), "2023-11-14 22:20");
  // A file of someone else's in the folder is neither listed nor removed.
  WriteFile(shelf.folder() / "notes.txt", "mine");
  // Another copy makes the shelf prune again, now with the foreign file present.
  shelf.Take(*store, t0 + 999);
  EXPECT_EQ(shelf.List().size(), 5u);
  EXPECT_TRUE(std::filesystem::exists(shelf.folder() / "notes.txt"));
}

// The name holds six digits: past 999999 the kept backups are numbered again, oldest first,
// so the new one stays number 1 and pruning keeps the newest.
TEST_P(Backups, NumberingPastTheLastSequenceKeepsTheNewestFirst) {
  auto store = GetParam().open(save);
  store->SetString("TotalMoney", "old");
  store->Flush();
  const BackupFile first = shelf.Take(*store, 1700000000);
  // Only the six leading digits are replaced; the date and the extension stay as they were.
  const auto last = shelf.folder() / ("999999" + first.path.filename().string().substr(6));
  std::filesystem::rename(first.path, last);
  for (int i = 1; i <= 6; ++i) {
    store->SetString("TotalMoney", std::to_string(i));
    store->Flush();
    shelf.Take(*store, 1700000000 + i * 60);
  }
  const auto backups = shelf.List();
  ASSERT_EQ(backups.size(), 5u);
  // Seven copies were taken, so "old" and "1" are gone and 6 down to 2 remain.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Money(backups[static_cast<size_t>(n - 1)]), std::to_string(7 - n)) << n;
  // A low sequence on the newest backup shows that the numbering really started over.
  EXPECT_LT(backups[0].sequence, 10);
}

TEST_P(Backups, RestoringOverADamagedSaveKeepsTheDamagedFileAside) {
  {
    // The inner scope closes the store before its file is overwritten.
    auto store = GetParam().open(save);
    store->SetString("TotalMoney", "777");
    store->Flush();
    shelf.Take(*store, 1700000000);
  }
  const std::string damage = "this is not a save any more";
  WriteFile(save, damage);
  EXPECT_THROW(GetParam().open(save), DamagedSaveError);

  // A damaged newest backup is passed over for the next good one.
  std::filesystem::copy_file(shelf.List()[0].path, shelf.folder() / ("000009-20231114-230000" + save.extension().string()));
  // Sequence 9 is above that of the real backup, so this broken file is listed as number 1 and the
  // good one becomes number 2.
  WriteFile(shelf.folder() / ("000009-20231114-230000" + save.extension().string()), "broken too");
  BackupFile good;
  SaveEntries entries;
  ASSERT_TRUE(shelf.NewestGood(good, entries));
  EXPECT_EQ(good.number, 2);
  EXPECT_EQ(std::get<std::string>(entries.at("TotalMoney")), "777");

  const std::filesystem::path aside = shelf.Restore(good, 1700003600);
  // The name carries the time given to Restore, one hour after the backup was taken.
  EXPECT_EQ(aside.filename().string(), save.stem().string() + ".damaged-20231114-231320" + save.extension().string());
  EXPECT_EQ(ReadFile(aside), damage);
  EXPECT_EQ(GetParam().open(save)->GetString("TotalMoney", ""), "777");
}

TEST_P(Backups, RestoringOverAGoodSaveKeepsItAsABackup) {
  auto store = GetParam().open(save);
  store->SetString("TotalMoney", "1");
  store->Flush();
  shelf.Take(*store, 1700000000);
  store->SetString("TotalMoney", "2");
  store->Flush();
  // The save must be closed before Restore puts another file in its place.
  store.reset();

  // An empty path means that no damaged file was set aside; the replaced save went onto the shelf
  // instead.
  EXPECT_TRUE(shelf.Restore(shelf.List()[0], 1700000600).empty());
  EXPECT_EQ(GetParam().open(save)->GetString("TotalMoney", ""), "1");
  const auto backups = shelf.List();
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(Money(backups[0]), "2") << "the replaced save is the newest backup";
}

INSTANTIATE_TEST_SUITE_P(BothSaveKinds, Backups, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Backups, ASaveWrittenByANewerVersionIsNotRestoredOver) {
  TempDir dir;
  const auto save = dir.path() / "save.db";
  BackupShelf shelf(save, [](const std::filesystem::path& p) -> std::unique_ptr<SavedStore> { return SqliteStore::Open(p); });
  {
    // Closing at the end of this scope empties the journal, so the bytes edited below are the
    // whole save.
    auto store = SqliteStore::Open(save);
    store->SetString("TotalMoney", "5");
    store->Flush();
    shelf.Take(*store, 1700000000);
  }
  std::string header = ReadFile(save);
  // The field is big-endian, so its last byte alone turns a small version into 9.
  header[63] = 9;  // the schema version (PRAGMA user_version) sits at bytes 60-63
  WriteFile(save, header);
  const std::string before = ReadFile(save);
  EXPECT_THROW(SqliteStore::Open(save), StoreError);
  // A good backup exists, yet Restore must refuse, because the save is readable to a newer version
  // and not damaged.
  EXPECT_THROW(shelf.Restore(shelf.List()[0], 1700000100), StoreError);
  EXPECT_EQ(ReadFile(save), before);
}

}  // namespace
}  // namespace engine
