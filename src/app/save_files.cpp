/*
 * Supplies the function that opens save files on this platform, and works out the city names from
 * the content's scene files. CityNames parses the scene JSON, has Collect index the objects by
 * path, then uses FieldsOf to follow the city list of GameManager to the LevelMap of each city.
 * The index holds plain pointers into the parsed files, so these must all be loaded before it is
 * built and must outlive it.
 */
#include "app/save_files.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#ifndef __EMSCRIPTEN__
#include "engine/store/sqlite_store.h"
#endif

namespace app {

engine::BackupShelf::Opener NativeSaveOpener() {
#ifdef __EMSCRIPTEN__
  // An empty function: there is no SQLite opener in an Emscripten build.
  return {};
#else
  return [](const std::filesystem::path& path) -> std::unique_ptr<engine::SavedStore> {
    return engine::SqliteStore::Open(path);
  };
#endif
}

namespace {

// Every object of the scene by its path, with the fields of its components by type.
void Collect(const nlohmann::json& objects, const std::string& prefix,
             std::map<std::string, const nlohmann::json*>& byPath) {
  if (!objects.is_array()) return;
  for (const auto& object : objects) {
    // An object without a text name has no path, so it is skipped together with its children.
    if (!object.is_object() || !object.contains("name") || !object["name"].is_string()) continue;
    const std::string path = prefix.empty() ? object["name"].get<std::string>() : prefix + "/" + object["name"].get<std::string>();
    byPath[path] = &object;
    if (object.contains("children")) Collect(object["children"], path, byPath);
  }
}

// Returns the fields of the first component of that type that has any, or nullptr; the pointer
// lives as long as the scene JSON.
const nlohmann::json* FieldsOf(const nlohmann::json& object, const std::string& type) {
  if (!object.contains("components") || !object["components"].is_array()) return nullptr;
  for (const auto& component : object["components"]) {
    if (component.is_object() && component.value("type", "") == type && component.contains("fields")) {
      return &component["fields"];
    }
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> CityNames(const std::filesystem::path& content) {
  std::vector<nlohmann::json> files;
  std::error_code ec;
  // With the error code given, a missing folder yields an empty loop instead of an exception.
  for (const auto& item : std::filesystem::directory_iterator(content / "scene", ec)) {
    if (item.path().extension() != ".json") continue;
    std::ifstream in(item.path());
    nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    if (!file.is_discarded()) files.push_back(std::move(file));
  }
  std::map<std::string, const nlohmann::json*> byPath;
  for (const auto& file : files) {
    if (file.is_object() && file.contains("objects")) Collect(file["objects"], "", byPath);
  }
  std::vector<std::string> names;
  for (const auto& [path, object] : byPath) {
    const nlohmann::json* game = FieldsOf(*object, "GameManager");
    if (game == nullptr || !game->contains("listLevelMap") || !(*game)["listLevelMap"].is_array()) continue;
    for (const auto& cityPath : (*game)["listLevelMap"]) {
      std::string name;
      if (cityPath.is_string()) {
        auto it = byPath.find(cityPath.get<std::string>());
        const nlohmann::json* city = it == byPath.end() ? nullptr : FieldsOf(*it->second, "LevelMap");
        if (city != nullptr && city->contains("nameMap") && (*city)["nameMap"].is_string()) name = (*city)["nameMap"];
      }
      // An entry that leads to no name still takes its place, so that saved city indexes keep
      // matching: a nameless third entry becomes "city 3".
      names.push_back(name.empty() ? "city " + std::to_string(names.size() + 1) : name);
    }
    // The first usable list in path order decides; further GameManager objects are not merged in.
    break;
  }
  return names;
}

}  // namespace app
