#pragma once
// Builds the scene from the content folder: scene/*.json (in file-name order) and
// roster.json. Every problem is collected as FILE: JSON-PATH: message; when there is any, the
// world is left without the partly built scene, so the game never starts on broken content.
//
// The load runs in three steps: every file builds its objects and components and sets their
// plain fields (references are only noted), then every noted reference is resolved by path,
// so a reference may point at an object that a later file creates; last come the checks that
// need the whole scene (button handlers naming registered calls). Awake / OnEnable of the new
// components run once, after a load without errors.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class World;

struct ContentError {
  std::string file;      // relative to the content folder, e.g. "scene/10-city0.json"
  std::string jsonPath;  // e.g. "/objects/2/components/0/fields/idBuilding"; for unreadable
                         // JSON the place in the text ("line 3, column 5")
  std::string message;   // what is wrong and what was expected

  std::string ToString() const { return jsonPath.empty() ? file + ": " + message : file + ": " + jsonPath + ": " + message; }
};

struct LoadResult {
  std::vector<ContentError> errors;
  bool ok() const { return errors.empty(); }
};

LoadResult LoadScene(World& world, const std::filesystem::path& contentDir);

}  // namespace engine
