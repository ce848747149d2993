/*
 * Works out where a save and its analytics log go, and tests a path or a file's first bytes for
 * the store code. The default location is built from environment variables, while the other
 * functions take the path they are given. CheckSavePath throws to refuse a path; ResolvedSavePath
 * and IsSaveFile show failure in their return value. The file system is only read.
 */
#include "engine/store/paths.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/log.h"
#include "engine/store/store.h"

namespace engine {
namespace {

// An empty result stands for unset, blank and relative values alike, so callers need one test
// before trying the next place.
std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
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
  // stem() drops the last extension only: "town.old.db" gives "town.old.analytics.jsonl".
  path.replace_filename(savePath.stem().string() + ".analytics.jsonl");
  return path;
}

void CheckSavePath(const std::filesystem::path& path) {
  if (path.empty()) throw StoreError("no save file given: the save path is empty (name a file such as save.db)");
  std::error_code ec;
  // symlink_status describes the link itself, status what it leads to. A plain path with nothing
  // there passes every test below, so a new save can be created at it.
  const auto link = std::filesystem::symlink_status(path, ec);
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_symlink(link) && !std::filesystem::exists(status)) {
    std::error_code ignored;
    const auto target = std::filesystem::read_symlink(path, ignored);
    throw StoreError("the save '" + path.string() + "' is a link to '" + target.string() +
                     "', which does not exist: restore that file or give the path of the save itself");
  }
  if (std::filesystem::is_directory(status)) {
    throw StoreError("the save '" + path.string() + "' is a folder, not a file: choose a file path for the save");
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw StoreError("the save '" + path.string() + "' is not a regular file: choose a file path for the save");
  }
}

std::filesystem::path ResolvedSavePath(const std::filesystem::path& path) {
  std::error_code ec;
  // Accepts a path whose last parts do not exist yet, so a save resolves before it is created.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec || resolved.empty() ? path : resolved;
}

bool IsSaveFile(const std::filesystem::path& path) {
  // The application id sits at offset 68 of the 100-byte database header, big-endian; it is
  // written when the save is created.
  std::ifstream in(path, std::ios::binary);
  unsigned char header[100] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  // Sixteen bytes: the fifteen characters and the closing zero, which the header has too.
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return false;
  const uint32_t id = (uint32_t{header[68]} << 24) | (uint32_t{header[69]} << 16) | (uint32_t{header[70]} << 8) | header[71];
  return id == static_cast<uint32_t>(kSaveApplicationId);
}

}  // namespace engine
