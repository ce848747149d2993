#include "app/save_care.h"

#include "engine/log.h"
#include "engine/store/paths.h"
#include "engine/store/memory_store.h"
#include "engine/store/save_code.h"

namespace app {

// The parameters are copied into save_ and open_ and moved into shelf_ last. Members initialise in
// declaration order, so shelf_ has to stay declared after both.
SaveCare::SaveCare(std::filesystem::path save, engine::BackupShelf::Opener open, std::string who, engine::Clock& clock)
    : save_(save), open_(open), who_(std::move(who)), clock_(clock), shelf_(std::move(save), std::move(open)) {}

SaveCare::~SaveCare() { FinishBackup(); }

void SaveCare::StartBackup(engine::SavedStore& store, const char* why) {
  auto copy = store.BackgroundCopier();
  if (!copy) {
    // This backend copies on the frame thread (the browser's small file).
    TakeHere(store, why);
    return;
  }
  const int64_t now = clock_.NowLocal();
  // One still being copied is waited for rather than this one dropped: which backups are
  // kept must not hang on how fast the copy ran (it has had ten minutes in play).
  FinishBackup();
  backupDone_ = false;
  backupWhy_ = why;
  backupProblem_.clear();
  backupThread_ = std::thread([this, copy = std::move(copy), now] {
    try {
      shelf_.Take(copy, now);
    } catch (const engine::StoreError& e) {
      backupProblem_ = e.what();
    }
    backupDone_ = true;
  });
}

void SaveCare::FinishBackup() {
  if (!backupThread_.joinable()) return;
  backupThread_.join();
  if (!backupProblem_.empty()) engine::Log::Warning("no backup " + backupWhy_ + ": " + backupProblem_);
  for (const std::string& problem : shelf_.TakeProblems()) engine::Log::Warning(problem);
  backupProblem_.clear();
}

std::unique_ptr<engine::SavedStore> SaveCare::OpenForLaunch() {
  FinishBackup();
  damage_.reset();
  playSinceBackup_ = 0;
  // The path is checked before anything is made beside it (the hold's lock file).
  engine::CheckSavePath(save_);
  if (!hold_) hold_ = engine::SaveHold::Take(save_, who_);
  std::unique_ptr<engine::SavedStore> store;
  try {
    store = open_(save_);
  } catch (const engine::DamagedSaveError& e) {
    engine::Log::Error(std::string("the save cannot be opened: ") + e.what());
    engine::SaveDamage damage;
    damage.reason = e.what();
    damage.file = save_.filename().string();
    auto preview = std::make_unique<engine::MemoryStore>();
    engine::BackupFile backup;
    engine::SaveEntries entries;
    if (shelf_.NewestGood(backup, entries)) {
      preview->ReplaceAll(entries);
      damage.backup = engine::BackupView{backup.number, engine::BackupShelf::FormatDate(backup.takenAt), std::move(entries)};
    }
    damage_ = std::move(damage);
    return preview;
  }
  // A copy at each launch, of the save as the last run left it.
  if (!store->List().empty()) StartBackup(*store, "at this launch");
  return store;
}

bool SaveCare::TakeBackup(const char* why) {
  if (store_ == nullptr || damage_) return false;  // never back up the stand-in for a damaged save
  FinishBackup();
  // Asked for in a frame (the reset button backs up before it empties the save): the copy
  // must hold everything written so far.
  if (!store_->FlushNow()) return false;
  return TakeHere(*store_, why);
}

bool SaveCare::TakeHere(engine::SavedStore& store, const char* why) {
  bool taken = true;
  try {
    shelf_.Take(store, clock_.NowLocal());
  } catch (const engine::StoreError& e) {
    engine::Log::Warning(std::string("no backup ") + why + ": " + e.what());
    taken = false;
  }
  for (const std::string& problem : shelf_.TakeProblems()) engine::Log::Warning(problem);
  return taken;
}

void SaveCare::AddPlayTime(double seconds) {
  if (backupThread_.joinable() && backupDone_) FinishBackup();
  playSinceBackup_ += seconds;
  if (playSinceBackup_ < kBackupEverySeconds) return;
  playSinceBackup_ = 0;
  if (store_ == nullptr || damage_) return;
  // Between frames: the flush is the commit of nothing or little; the copy goes off the frame.
  if (!store_->Flush()) return;
  StartBackup(*store_, "after 10 minutes of play");
}

std::string SaveCare::Version() { return FIRETOWN_VERSION; }

bool SaveCare::BackupNow() { return TakeBackup("on request"); }

std::vector<engine::BackupView> SaveCare::Backups() {
  FinishBackup();
  std::vector<engine::BackupView> views;
  for (const auto& backup : shelf_.List()) {
    try {
      views.push_back({backup.number, engine::BackupShelf::FormatDate(backup.takenAt), shelf_.Read(backup)});
    } catch (const engine::StoreError& e) {
      engine::Log::Warning("backup " + std::to_string(backup.number) + " cannot be used: " + e.what());
    }
  }
  return views;
}

std::string SaveCare::ExportCode() {
  if (store_ == nullptr) return {};
  return engine::EncodeSaveCode(store_->List());
}

void SaveCare::ApplyPending() {
  FinishBackup();
  auto pending = std::move(pending_);
  pending_ = std::monostate{};
  const int64_t now = clock_.NowLocal();
  try {
    if (const auto* restore = std::get_if<Restore>(&pending)) {
      const auto backups = shelf_.List();
      if (restore->number < 1 || restore->number > static_cast<int>(backups.size())) {
        throw engine::StoreError("there is no backup " + std::to_string(restore->number));
      }
      shelf_.Restore(backups[static_cast<size_t>(restore->number - 1)], now);
      engine::Log::Info("restored backup " + std::to_string(restore->number));
    } else if (const auto* import = std::get_if<Import>(&pending)) {
      std::unique_ptr<engine::SavedStore> store;
      try {
        store = open_(save_);
        if (!store->List().empty()) shelf_.Take(*store, now);
      } catch (const engine::DamagedSaveError&) {
        store.reset();
        shelf_.SetAside(now);
        store = open_(save_);
      }
      if (!store->ReplaceAll(import->entries)) throw engine::StoreError("the imported save could not be written");
      engine::Log::Info("imported a save code of " + std::to_string(import->entries.size()) + " keys");
    } else if (std::holds_alternative<NewGame>(pending)) {
      shelf_.SetAside(now);
    }
  } catch (const engine::StoreError& e) {
    engine::Log::Error(std::string("the save could not be replaced: ") + e.what());
  }
}

}  // namespace app
