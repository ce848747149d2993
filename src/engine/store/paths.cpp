/*
 * Works out where the save and its analytics log live from environment variables or a given path,
 * and recognises a native save by its header bytes. Nothing here creates a folder or a file.
 */
#include "engine/store/paths.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/log.h"

namespace engine {
namespace {

std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  // An empty path means "not usable", which is what DefaultSaveDir tests before trying its next
  // choice.
  return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultSaveDir() {
  if (auto dataHome = FromEnvironment("XDG_DATA_HOME"); !dataHome.empty()) return dataHome / "firetown";
  if (auto home = FromEnvironment("HOME"); !home.empty()) return home / ".local" / "share" / "firetown";
  Log::Warning("neither XDG_DATA_HOME nor HOME is set; saving under ./firetown");
  return std::filesystem::path("firetown");
}

std::filesystem::path DefaultSavePath() { return DefaultSaveDir() / "save.db"; }

std::filesystem::path AnalyticsPathFor(const std::filesystem::path& savePath) {
  std::filesystem::path path = savePath;
  // stem() drops the last extension only, so "a.b.db" becomes "a.b.analytics.jsonl".
  path.replace_filename(savePath.stem().string() + ".analytics.jsonl");
  return path;
}

bool IsSaveFile(const std::filesystem::path& path) {
  // The application id sits at offset 68 of the 100-byte database header, big-endian; it is
  // written when the save is created.
  std::ifstream in(path, std::ios::binary);
  unsigned char header[100] = {};
  // A file that cannot be opened or is shorter than 100 bytes ends here.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  // The text has 15 characters; the 16th byte compared is its terminating NUL, which the header
  // also holds.
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return false;
  const uint32_t id = (uint32_t{header[68]} << 24) | (uint32_t{header[69]} << 16) | (uint32_t{header[70]} << 8) | header[71];
  return id == static_cast<uint32_t>(kSaveApplicationId);
}

}  // namespace engine
