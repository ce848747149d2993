#include "app/paths.h"

#include <cstdlib>

#include "engine/store/paths.h"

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
}

}  // namespace app
