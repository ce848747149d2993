#include "app/paths.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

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

namespace {

// The analytics file beside a save: JSON lines of {"name", "params", "time"}. Anything else
// under that name is someone's own file.
bool IsAnalyticsFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string first;
  if (!std::getline(in, first)) return true;  // empty
  nlohmann::json line = nlohmann::json::parse(first, nullptr, false);
  return line.is_object() && line.contains("name") && line.contains("time");
}

}  // namespace

void RemoveSave(const std::filesystem::path& save) {
  // A running game writes on into what would be deleted under it.
  if (const std::string holder = engine::SaveHold::Holder(save); !holder.empty()) {
    throw std::runtime_error("--fresh: the save '" + save.string() + "' is in use by a running game (" + holder +
                             "), so it is not deleted; close the game first");
  }
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(save, ec);
  if (std::filesystem::exists(status)) {
    // An empty file holds nothing to lose (a save cut off before its first write).
    const bool empty = std::filesystem::is_regular_file(status) && std::filesystem::file_size(save, ec) == 0;
    if (!std::filesystem::is_regular_file(status) || (!empty && !engine::IsSaveFile(save)))
      throw std::runtime_error("--fresh: '" + save.string() + "' is not a Firetown save, so it is not deleted");
  }
  const std::filesystem::path analytics = engine::AnalyticsPathFor(save);
  if (std::filesystem::exists(analytics, ec) &&
      (!std::filesystem::is_regular_file(analytics, ec) || !IsAnalyticsFile(analytics)))
    throw std::runtime_error("--fresh: '" + analytics.string() + "' is not the save's analytics file, so nothing is deleted");
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(save.string() + suffix, ignored);
  std::filesystem::remove(analytics, ignored);
  // Its backups (only the files the shelf names as its own) and the holder's note.
  engine::BackupShelf shelf(save, {});
  for (const auto& backup : shelf.List()) std::filesystem::remove(backup.path, ignored);
  std::filesystem::remove(shelf.folder(), ignored);  // only when empty
  std::filesystem::remove(engine::SaveHold::LockPath(save), ignored);
}

}  // namespace app
