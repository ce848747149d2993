#include "engine/store/paths.h"

#include <cstdlib>

#include "engine/log.h"

namespace engine {
namespace {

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
  path.replace_filename(savePath.stem().string() + ".analytics.jsonl");
  return path;
}

}  // namespace engine
