#pragma once
// Backups of a save: consistent copies kept in a folder beside it ("save.db" keeps them in
// "save.db.backups/"), the newest kKeep of them. Each file is a complete save of the same
// kind as the save (the store copies itself, see SavedStore::CopyCommittedTo), named
// "<sequence>-<YYYYMMDD>-<HHMMSS><extension>" by the local time it was taken; the sequence
// orders them, so a clock set back never makes an old copy look new.
//
// Nothing here removes a player's file other than a backup beyond the newest kKeep: a save
// that cannot be opened is moved aside under a new name ("save.damaged-<date>.db"), and a
// restore first keeps the save it replaces as a backup of its own.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/store.h"

namespace engine {

struct BackupFile {
  int number = 0;        // 1 = the newest
  int64_t sequence = 0;  // grows with each backup taken
  int64_t takenAt = 0;   // local seconds (Clock::NowLocal) when it was taken
  std::filesystem::path path;
};

class BackupShelf {
 public:
  static constexpr int kKeep = 5;
  // The highest number a backup's name holds; past it the kept ones are numbered again.
  static constexpr int64_t kLastSequence = 999999;
  // Opens a save file of the right kind (SQLite natively, FileStore in the browser). It must
  // throw StoreError for a file it cannot read, DamagedSaveError for a damaged one.
  using Opener = std::function<std::unique_ptr<SavedStore>(const std::filesystem::path&)>;

  BackupShelf(std::filesystem::path save, Opener open);

  const std::filesystem::path& save() const { return save_; }
  std::filesystem::path folder() const;
  // Every backup, newest first, numbered from 1.
  std::vector<BackupFile> List() const;
  // Copies what `store` has committed as the newest backup and drops those beyond kKeep.
  // Throws StoreError when the copy cannot be made (the older backups stay as they were).
  BackupFile Take(SavedStore& store, int64_t now);
  // The same with the copy made by `copy` (SavedStore::BackgroundCopier), which may run on
  // another thread than the game's: then so does this, and nothing here logs. An old backup
  // that cannot be pruned is noted in TakeProblems() instead.
  using Copier = std::function<void(const std::filesystem::path& target)>;
  BackupFile Take(const Copier& copy, int64_t now);
  std::vector<std::string> TakeProblems() { return std::exchange(problems_, {}); }
  // The keys of a backup. Throws StoreError (DamagedSaveError when the copy is damaged).
  SaveEntries Read(const BackupFile& backup) const;
  // The newest backup that opens, with its keys; false when there is none.
  bool NewestGood(BackupFile& backup, SaveEntries& entries) const;

  // Puts a backup in the save's place. The save that was there is kept first: as a new
  // backup when it opens, moved aside (SetAside) when it is damaged. Returns the aside path,
  // or an empty path when nothing had to be moved aside. Throws StoreError when the backup
  // cannot be read or copied, or the save there cannot be opened for another reason (a
  // newer version's save); the save is then left as it was.
  std::filesystem::path Restore(const BackupFile& backup, int64_t now);
  // Moves the save and its journal files to "<stem>.damaged-<YYYYMMDD-HHMMSS><ext>" beside
  // it and returns the new path of the save file (empty when there was no save).
  std::filesystem::path SetAside(int64_t now) const;

  // "2026-12-24 15:30" for a local-seconds time.
  static std::string FormatDate(int64_t localSeconds);

 private:
  std::filesystem::path save_;
  Opener open_;
  std::vector<std::string> problems_;
};

}  // namespace engine
