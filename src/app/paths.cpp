#include "app/paths.h"

#include <cstdlib>

#include "engine/store/backups.h"
#include "engine/store/paths.h"
#include "engine/store/save_hold.h"

namespace app {

std::filesystem::path DefaultContentDir() {
  // An installed or moved binary can be pointed at its content with FIRETOWN_CONTENT.
  if (const char* dir = std::getenv("FIRETOWN_CONTENT"); dir && *dir) return dir;
  return FIRETOWN_DEFAULT_CONTENT;
}

std::filesystem::path DefaultSave() { return engine::DefaultSavePath(); }

void RemoveSave(const std::filesystem::path& save) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(save.string() + suffix, ignored);
  std::filesystem::remove(engine::AnalyticsPathFor(save), ignored);
  // Its backups (only the files the shelf names as its own) and the holder's note.
  engine::BackupShelf shelf(save, {});
  for (const auto& backup : shelf.List()) std::filesystem::remove(backup.path, ignored);
  std::filesystem::remove(shelf.folder(), ignored);  // only when empty
  std::filesystem::remove(engine::SaveHold::LockPath(save), ignored);
}

}  // namespace app
