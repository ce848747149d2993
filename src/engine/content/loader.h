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
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;
class Object;
class Component;

struct ContentError {
  std::string file;      // relative to the content folder, e.g. "scene/10-city0.json"
  std::string jsonPath;  // e.g. "/objects/2/components/0/fields/idBuilding"; for unreadable
                         // JSON the place in the text ("line 3, column 5")
  std::string message;   // what is wrong and what was expected

  std::string ToString() const {
    return jsonPath.empty() ? file + ": " + message : file + ": " + jsonPath + ": " + message;
  }
};

// Where something came from: the file and the JSON path of its entry.
struct ContentPlace {
  std::string file;
  std::string jsonPath;
};

struct LoadResult {
  std::vector<ContentError> errors;
  bool ok() const { return errors.empty(); }

  // After a load without errors: the entry of every object it made, and of every component
  // the entry that last set its fields ("/objects/0/components/1/fields"; the component entry
  // itself when none did). Parts of a template copy point at the template's entries. Checks
  // that run on the built scene (firetown validate) report their findings at these places.
  std::unordered_map<const Object*, ContentPlace> objectPlaces;
  std::unordered_map<const Component*, ContentPlace> componentPlaces;
  // The value of each top-level field that content set ("/patches/0/fields/listManager").
  std::map<std::pair<const Component*, std::string>, ContentPlace> fieldPlaces;
  // The place of a component's field `field` ("m_Nodes/3": the value that set m_Nodes, then
  // "/3"), else of the component's entry, else of its object, else empty.
  ContentPlace PlaceOf(const Component* component, const std::string& field = "") const;
  ContentPlace PlaceOf(const Object* object) const;
};

// `keepPlaces` false leaves the places empty: a game start never asks for them, and noting
// one for every field was a good part of its time.
LoadResult LoadScene(World& world, const std::filesystem::path& contentDir, bool keepPlaces = true);

// One JSON file of the content folder read whole (the recipe files, for checks). `exists`
// false when there is no such file; a file that is not valid JSON gives `error` with the line
// and column as its place.
struct ContentFile {
  bool exists = false;
  nlohmann::json doc;
  std::optional<ContentError> error;
};
ContentFile ReadContentFile(const std::filesystem::path& contentDir, const std::string& relative);

}  // namespace engine
