#pragma once
// Low-poly meshes generated from the recipes in content/models.json (docs/recipes.md): each
// recipe is a list of parts (boxes, gable and pyramid roofs, cylinders, cones, balls, rows of
// windows, awnings, signs) whose colours name slots, which the mesh's colours fill and a
// material ("clean", "burnt", "light", "gold") changes. A mesh is built once per size and
// look and then drawn at every copy's transform, so a street of shops costs no more than its
// triangles. Building is plain CPU code: tests read the triangles without a GPU.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/batch.h"
#include "engine/math.h"

namespace app::render {

class SpriteSet;

struct MeshVertex {
  engine::Vec3 p;  // model space, world units, foot at y = 0
  engine::Vec3 n;  // face normal, for the sun's shading at draw time
  engine::Color c;
  float u = 0, v = 0;  // atlas coordinates: white for plain faces, the sign's picture
  bool textured = false;
  bool glows = false;  // lit windows, lamps, beacons: not shaded by the sun
};

struct BuiltMesh {
  std::vector<MeshVertex> vertices;  // triangles
  std::vector<std::string> slots;    // colour slots the recipe used, for tests
};

// What one copy looks like; copies with equal keys share one built mesh.
struct MeshLook {
  std::string mesh, material, sign;
  engine::Vec3 size{1, 1, 1};  // world units
  engine::Color tint = engine::Color::White();
  bool lightsOn = false;
  bool blink = false;  // the flashing lights' phase
  int variant = 0;
};

class MeshLibrary {
 public:
  // Reads the recipes; a missing file leaves only the built-in fallbacks. Problems are
  // appended with the recipe's name.
  void Load(const std::filesystem::path& file, std::vector<std::string>& problems);
  void LoadJson(const nlohmann::json& doc, std::vector<std::string>& problems);
  bool Has(const std::string& mesh) const { return recipes_.count(mesh) > 0; }
  std::vector<std::string> Names() const;
  // The built mesh for `look`, made on first use. An unknown mesh is a plain box of the
  // tint ("building/..." falls back to the generic building), logged once.
  const BuiltMesh& Get(const MeshLook& look, SpriteSet* sprites);
  // Building only, uncached: recipe problems go to `problems`.
  BuiltMesh Build(const MeshLook& look, SpriteSet* sprites, std::vector<std::string>& problems) const;
  size_t cached() const { return cache_.size(); }
  // The ground colour of a "ground" recipe with the material applied.
  engine::Color SlotColor(const std::string& mesh, const std::string& slot, const std::string& material) const;

 private:
  std::map<std::string, nlohmann::json> recipes_;
  nlohmann::json materials_ = nlohmann::json::object();
  std::map<std::string, BuiltMesh, std::less<>> cache_;
  std::vector<std::string> warned_;
};

}  // namespace app::render
