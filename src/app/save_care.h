#pragma once
// The care a launch takes of its save: it holds the save while it runs, takes a backup at
// each launch and every 10 minutes of play, and when the save cannot be opened it does not
// start a new game over it: the game runs on a copy in memory (of the newest good backup)
// while the restore panel asks the player, and the damaged file is only ever moved aside.
// It is the game's SaveKeeper: restores, imports and a new start asked for by the panels are
// made here between two frames, on the closed save, before the session boots again.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <atomic>
#include <variant>

#include "engine/clock.h"
#include "engine/store/backups.h"
#include "engine/store/save_hold.h"
#include "engine/store/save_keeper.h"

namespace app {

class SaveCare : public engine::SaveKeeper {
 public:
  static constexpr double kBackupEverySeconds = 600;

  // `open` opens save files of this platform; `who` names the holder for other processes.
  SaveCare(std::filesystem::path save, engine::BackupShelf::Opener open, std::string who, engine::Clock& clock);
  ~SaveCare();

  // The store for one launch. Throws StoreError when the save cannot be used and is not
  // damaged either (held by another game, written by a newer version, unwritable folder).
  std::unique_ptr<engine::SavedStore> OpenForLaunch();
  // The launch's store (for backups and export); nullptr when the launch ends.
  void Attach(engine::SavedStore* store) {
    if (store == nullptr) FinishBackup();
    store_ = store;
  }
  // Frame time played; a backup when 10 minutes have gathered.
  void AddPlayTime(double seconds);
  bool hasPending() const { return !std::holds_alternative<std::monostate>(pending_); }
  // Makes the pending change on the closed save. Failures are logged; the next launch then
  // finds the save as the failure left it (never worse: nothing is removed).
  void ApplyPending();
  // Lets go of the save (the session ends).
  void Release() { hold_.reset(); }

  // The shelf as the backups under way will leave it: a copy still being made on its thread
  // would otherwise be counted or not by how far it got.
  engine::BackupShelf& shelf() {
    FinishBackup();
    return shelf_;
  }
  void SetClipboard(engine::Clipboard* clipboard) { clipboard_ = clipboard; }
  engine::Clipboard* clipboard() { return clipboard_ ? clipboard_ : &memoryClipboard_; }
  engine::MemoryClipboard& memoryClipboard() { return memoryClipboard_; }
  void SetStorageNote(std::string note) { storageNote_ = std::move(note); }

  // engine::SaveKeeper
  const std::optional<engine::SaveDamage>& damage() const override { return damage_; }
  std::vector<engine::BackupView> Backups() override;
  bool BackupNow() override;
  std::string ExportCode() override;
  void RequestRestore(int number) override { pending_ = Restore{number}; }
  void RequestImport(engine::SaveEntries entries) override { pending_ = Import{std::move(entries)}; }
  void RequestNewGame() override { pending_ = NewGame{}; }
  std::string StorageNote() override { return storageNote_; }
  std::string Version() override;

 private:
  struct Restore {
    int number;
  };
  struct Import {
    engine::SaveEntries entries;
  };
  struct NewGame {};

  bool TakeBackup(const char* why);
  // A copy made on this thread, its faults logged; false when none was made.
  bool TakeHere(engine::SavedStore& store, const char* why);
  // The launch's and the ten-minute backups are copied on a thread of their own, so the
  // frame does not wait for the copy; a request, a restore, the end of the launch or the next
  // backup waits for one under way (FinishBackup) and logs what it found.
  void StartBackup(engine::SavedStore& store, const char* why);
  void FinishBackup();

  std::filesystem::path save_;
  engine::BackupShelf::Opener open_;
  std::string who_;
  engine::Clock& clock_;
  engine::BackupShelf shelf_;
  std::unique_ptr<engine::SaveHold> hold_;
  engine::SavedStore* store_ = nullptr;
  std::optional<engine::SaveDamage> damage_;
  std::variant<std::monostate, Restore, Import, NewGame> pending_;
  double playSinceBackup_ = 0;
  std::thread backupThread_;
  std::atomic<bool> backupDone_{false};
  std::string backupWhy_;
  std::string backupProblem_;  // written by the backup thread, read after it is joined
  engine::Clipboard* clipboard_ = nullptr;
  engine::MemoryClipboard memoryClipboard_;
  std::string storageNote_;
};

}  // namespace app
