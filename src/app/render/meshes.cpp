/*
 * Turns JSON recipes into flat-shaded triangle lists, with no GPU calls. Loading puts the built-in
 * recipes in first and then lays the content file's over them, name by name, emptying the mesh
 * cache each time. Get makes a text key from a look and returns the cached mesh or has Build make
 * one. Build walks the recipe's parts in order, turns their fractions into world units and their
 * slots into colours, and has an Emitter append the triangles. The glow flag travels beside the
 * colour, so it must be read before the next colour is resolved.
 */
#include "app/render/meshes.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/render/font.h"
#include "app/render/sprites.h"
#include "engine/file_bytes.h"
#include "engine/log.h"

namespace app::render {
namespace {

using engine::Color;
using engine::Vec3;
using json = nlohmann::json;

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Scrambles the bits so that neighbouring inputs give unrelated results. It has no state and
// unsigned overflow wraps, so a mesh built again gets the same pattern.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Used when content has no recipe of that name (a test's content folder): a plain shop and
// a plain truck, and the state materials, so the world still reads.
const char* kFallbacks = R"({
 "materials": {
  "clean": {"fade": 0.45, "slots": {"window": "#5D6D7E", "glass": "#6E7F8F"}},
  "burnt": {"soot": 0.8, "slots": {"window": "#FF8A2A", "glass": "#FF7A1A"}},
  "light": {"slots": {"window": "#FFF08A", "glass": "#FFE9A8"}},
  "gold": {"slots": {"body": "#FFC21A", "trim": "#FFF59D"}}},
 "meshes": {
  "building": {"colors": {"wall": "#E8B07A", "roof": "#9C5B3B", "window": "#4A5568", "door": "#6B4F3A", "trim": "#F4EEE2"},
    "parts": [
      {"shape": "box", "y": [0, "t-0.4"], "color": "wall"},
      {"shape": "box", "x": [-0.52, 0.52], "z": [-0.52, 0.52], "y": ["t-0.4", "t"], "color": "roof"},
      {"shape": "windows", "faces": "all", "y": [0.0, "t-0.5"], "spacing": [1.1, 1.2], "pane": [0.56, 0.55], "door": true, "color": "window"}]},
  "truck": {"colors": {"body": "#E53935", "trim": "#FFFFFF", "glass": "#90CAF9", "tyre": "#222222", "ladder": "#CFD8DC"},
    "parts": [
      {"shape": "box", "y": [0.18, 0.85], "color": "body"},
      {"shape": "box", "x": [-0.12, 0.12], "z": [-0.45, 0.3], "y": [0.85, 0.92], "color": "ladder"},
      {"shape": "box", "x": [-0.4, 0.4], "z": [0.47, 0.505], "y": [0.5, 0.78], "color": "glass"},
      {"shape": "cylinder", "axis": "x", "x": [-0.52, 0.52], "z": [0.2, 0.42], "y": [0, 0.24], "color": "tyre"},
      {"shape": "cylinder", "axis": "x", "x": [-0.52, 0.52], "z": [-0.42, -0.2], "y": [0, 0.24], "color": "tyre"}]}}
})";

// Appends to the caller's mesh, which must outlive it. The glow flag stays as last set and marks
// the vertices made by Tri, and so by the shapes built on it.
struct Emitter {
  BuiltMesh& out;
  bool glow = false;  // what is emitted now glows
  // The corner order decides the normal: counter-clockwise as seen from outside points it outward.
  // Vertices are not shared between triangles, so edges stay hard.
  void Tri(Vec3 a, Vec3 b, Vec3 c, Color col) {
    Vec3 n = engine::Normalized(engine::Cross(b - a, c - a));
    for (Vec3 p : {a, b, c}) out.vertices.push_back({p, n, col, 0, 0, false, glow});
  }
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
    Tri(a, b, c, col);
    Tri(a, c, d, col);
  }
  // Corners run bottom left, bottom right, top right, top left, so the bottom edge takes v1 and
  // the top edge v0. The vertices keep the default of not glowing, whatever the glow flag says.
  void TexQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, float u0, float v0, float u1, float v1) {
    Vec3 n = engine::Normalized(engine::Cross(b - a, c - a));
    auto V = [&](Vec3 p, float u, float v) { out.vertices.push_back({p, n, col, u, v, true}); };
    V(a, u0, v1), V(b, u1, v1), V(c, u1, v0);
    V(a, u0, v1), V(c, u1, v0), V(d, u0, v0);
  }
  // Axis-aligned box; the bottom face is left out (nothing sees under the ground).
  void Box(Vec3 lo, Vec3 hi, Color col, bool bottom = false) {
    // a to d go round the foot and e to h stand above them in the same order. lo must be the lower
    // corner on each axis, or faces turn inside out.
    Vec3 a{lo.x, lo.y, lo.z}, b{hi.x, lo.y, lo.z}, c{hi.x, lo.y, hi.z}, d{lo.x, lo.y, hi.z};
    Vec3 e{lo.x, hi.y, lo.z}, f{hi.x, hi.y, lo.z}, g{hi.x, hi.y, hi.z}, h{lo.x, hi.y, hi.z};
    Quad(h, g, f, e, col);  // top
    Quad(d, c, g, h, col);  // front +z
    Quad(b, a, e, f, col);  // back -z
    Quad(c, b, f, g, col);  // right +x
    Quad(a, d, h, e, col);  // left -x
    if (bottom) Quad(a, b, c, d, col);
  }
  // A roof with its ridge along x (or z): two slopes and two gable ends.
  void Gable(Vec3 lo, Vec3 hi, bool alongX, Color col, Color ends) {
    // lo.y is the height of the eaves and hi.y that of the ridge, which runs midway between the
    // two long edges. There is no underside.
    if (alongX) {
      float zm = (lo.z + hi.z) / 2;
      Vec3 r0{lo.x, hi.y, zm}, r1{hi.x, hi.y, zm};
      Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, r1, r0, col);
      Quad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, r0, r1, col);
      Tri({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, r1, ends);
      Tri({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, r0, ends);
    } else {
      float xm = (lo.x + hi.x) / 2;
      Vec3 r0{xm, hi.y, lo.z}, r1{xm, hi.y, hi.z};
      Quad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, r0, r1, col);
      Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, r1, r0, col);
      Tri({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, r1, ends);
      Tri({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, r0, ends);
    }
  }
  void Pyramid(Vec3 lo, Vec3 hi, Color col) {
    Vec3 top{(lo.x + hi.x) / 2, hi.y, (lo.z + hi.z) / 2};
    Vec3 a{lo.x, lo.y, lo.z}, b{hi.x, lo.y, lo.z}, c{hi.x, lo.y, hi.z}, d{lo.x, lo.y, hi.z};
    Tri(d, c, top, col), Tri(c, b, top, col), Tri(b, a, top, col), Tri(a, d, top, col);
  }
  // A prism of `sides` round an axis through the box's centre; `cone` narrows it to a point.
  void Round(Vec3 lo, Vec3 hi, char axis, int sides, Color col, bool cone) {
    Vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    // Gives a point at angle a. `along` is -1 or 1 for the two ends of the axis, and k scales the
    // radius: 1 is the rim and 0 the axis itself. Each direction has its own half size, so a box
    // that is not square gives an ellipse.
    auto at = [&](float a, float along, float k) {
      float s = std::sin(a) * k, co = std::cos(a) * k;
      if (axis == 'x') return Vec3{c.x + along * h.x, c.y + s * h.y, c.z + co * h.z};
      if (axis == 'z') return Vec3{c.x + co * h.x, c.y + s * h.y, c.z + along * h.z};
      return Vec3{c.x + co * h.x, c.y + along * h.y, c.z + s * h.z};
    };
    for (int i = 0; i < sides; ++i) {
      float a0 = 2 * engine::kPi * i / sides, a1 = 2 * engine::kPi * (i + 1) / sides;
      Vec3 b0 = at(a0, -1, 1), b1 = at(a1, -1, 1);
      // For a cone both far points fall on the tip, so the second triangle of each side has no
      // area and the far cap is left out.
      Vec3 t0 = at(a0, 1, cone ? 0 : 1), t1 = at(a1, 1, cone ? 0 : 1);
      // An upright shape gets no cap at its foot, as with Box; one lying on its side gets a cap at
      // the near end too.
      if (axis == 'y') {
        Quad(b1, b0, t0, t1, col);
        if (!cone) Tri(at(0, 1, 0), t1, t0, col);
      } else {
        Quad(b0, b1, t1, t0, col);
        Tri(at(0, -1, 0), b1, b0, col);
        if (!cone) Tri(at(0, 1, 0), t0, t1, col);
      }
    }
  }
  void Ball(Vec3 lo, Vec3 hi, Color col) {
    Vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    const int rings = 5, seg = 8;
    auto at = [&](int r, int s) {
      float th = engine::kPi * r / rings, ph = 2 * engine::kPi * s / seg;
      return Vec3{c.x + std::sin(th) * std::cos(ph) * h.x, c.y + std::cos(th) * h.y, c.z + std::sin(th) * std::sin(ph) * h.z};
    };
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < seg; ++s) {
        Vec3 a = at(r, s), b = at(r, s + 1), cc = at(r + 1, s + 1), d = at(r + 1, s);
        // At the poles two of the four corners meet, so one triangle does there. The ball comes to
        // 8 + 3 * 16 + 8 = 64 triangles.
        if (r == 0) Tri(a, cc, d, col);
        else if (r == rings - 1) Tri(a, b, d, col);
        else Quad(a, b, cc, d, col);
      }
  }
};

// A face of a box: its plane's point, outward normal, the axis along it (left to right as
// seen from outside) and its width.
struct Face {
  Vec3 origin;  // centre of the face at y = 0
  // `along` crossed with up gives `normal`. The window code relies on this: a quad drawn along
  // first and then up faces outward.
  Vec3 normal, along;
  float width;
};

// The order matters to the caller: the first face can get the door, and the position feeds the
// window pattern. A name not listed here gives all four faces, with no problem reported.
std::vector<Face> FacesOf(const std::string& which, Vec3 lo, Vec3 hi) {
  float cx = (lo.x + hi.x) / 2, cz = (lo.z + hi.z) / 2;
  Face front{{cx, 0, hi.z}, {0, 0, 1}, {1, 0, 0}, hi.x - lo.x};
  Face back{{cx, 0, lo.z}, {0, 0, -1}, {-1, 0, 0}, hi.x - lo.x};
  Face right{{hi.x, 0, cz}, {1, 0, 0}, {0, 0, -1}, hi.z - lo.z};
  Face left{{lo.x, 0, cz}, {-1, 0, 0}, {0, 0, 1}, hi.z - lo.z};
  if (which == "front") return {front};
  if (which == "back") return {back};
  if (which == "sides") return {left, right};
  if (which == "left") return {left};
  if (which == "right") return {right};
  if (which == "front+sides") return {front, left, right};
  return {front, back, left, right};
}

}  // namespace

void MeshLibrary::Load(const std::filesystem::path& file, std::vector<std::string>& problems) {
  LoadJson(json::parse(kFallbacks), problems);
  // The fallbacks stand under their own names; a content recipe of the same name wins.
  std::string text;
  // A file that cannot be read is not a problem to report: the recipes loaded so far stay in use.
  if (!engine::ReadWholeFile(file, text)) return;
  try {
    LoadJson(json::parse(text), problems);
  } catch (const std::exception& e) {
    problems.push_back(file.string() + ": " + e.what());
  }
}

void MeshLibrary::LoadJson(const json& doc, std::vector<std::string>& problems) {
  // Built meshes hold colours and shapes from the old recipes, so they must go. This also ends the
  // life of references that Get returned earlier.
  cache_.clear();
  // A document without a "meshes" key is itself taken as the table of recipes, which is why the
  // loop below passes over "materials".
  const json& meshes = doc.contains("meshes") ? doc["meshes"] : doc;
  if (doc.contains("materials") && doc["materials"].is_object())
    for (auto& [name, m] : doc["materials"].items()) materials_[name] = m;
  if (!meshes.is_object()) {
    problems.push_back("models: \"meshes\" must be an object of recipes");
    return;
  }
  for (auto& [name, recipe] : meshes.items()) {
    if (name == "materials") continue;
    // A recipe turned down here leaves an earlier one of the same name standing, so a content
    // "truck" without parts still draws as the built-in truck. An accepted one replaces the old
    // recipe whole, colours included.
    if (!recipe.is_object() || !recipe.contains("parts") || !recipe["parts"].is_array()) {
      problems.push_back("mesh " + name + ": needs a \"parts\" list");
      continue;
    }
    recipes_[name] = recipe;
  }
}

std::vector<std::string> MeshLibrary::Names() const {
  std::vector<std::string> out;
  for (auto& [name, r] : recipes_) out.push_back(name);
  return out;
}

// Starts from a default green, then takes the recipe's colour for the slot, then the material's. A
// material's fade and soot and a copy's tint play no part here.
Color MeshLibrary::SlotColor(const std::string& mesh, const std::string& slot, const std::string& material) const {
  auto it = recipes_.find(mesh);
  Color c{0.55f, 0.8f, 0.37f, 1};
  if (it == recipes_.end()) return c;
  // Looked up in place: this runs every drawn frame (the ground's colour).
  if (auto colors = it->second.find("colors"); colors != it->second.end() && colors->is_object())
    if (auto named = colors->find(slot); named != colors->end() && named->is_string())
      ParseColorName(named->get_ref<const std::string&>(), c);
  // The contains test has to come first: operator[] on a const json object needs the key to exist.
  if (!material.empty() && materials_.contains(material)) {
    const json& m = materials_[material];
    if (m.contains("slots") && m["slots"].contains(slot)) ParseColorName(m["slots"][slot].get<std::string>(), c);
  }
  return c;
}

const BuiltMesh& MeshLibrary::Get(const MeshLook& look, SpriteSet* sprites) {
  char key[256];
  // What Build reads from the look has to show in this key, or looks that differ would share a
  // mesh. Sizes are rounded to two decimals, so widths of 1.001 and 1.004 share the mesh built
  // first. Lights on with blink off reads "10".
  std::snprintf(key, sizeof key, "%s|%s|%s|%.2f,%.2f,%.2f|%.3f,%.3f,%.3f|%d%d|%d", look.mesh.c_str(), look.material.c_str(),
                look.sign.c_str(), look.size.x, look.size.y, look.size.z, look.tint.r, look.tint.g, look.tint.b, look.lightsOn,
                look.blink, look.variant);
  // The map's transparent comparison takes a string_view, so a hit makes no std::string.
  auto it = cache_.find(std::string_view(key));
  if (it != cache_.end()) return it->second;
  std::vector<std::string> problems;
  BuiltMesh built = Build(look, sprites, problems);
  // The list of warnings outlives the cache, so the same problem is not logged again when another
  // size is built or the recipes are reloaded.
  for (const std::string& p : problems)
    if (std::find(warned_.begin(), warned_.end(), p) == warned_.end()) {
      warned_.push_back(p);
      engine::Log::Warning(p);
    }
  // Map entries do not move when others are added, so the reference holds until the next LoadJson.
  return cache_.emplace(key, std::move(built)).first->second;
}

BuiltMesh MeshLibrary::Build(const MeshLook& look, SpriteSet* sprites, std::vector<std::string>& problems) const {
  BuiltMesh out;
  auto it = recipes_.find(look.mesh);
  // A recipe under the full name wins; the generic one stands in when there is none. Problems then
  // carry the name "building", since `name` is taken from the entry found.
  if (it == recipes_.end() && look.mesh.rfind("building/", 0) == 0) it = recipes_.find("building");
  if (it == recipes_.end()) {
    problems.push_back("no mesh recipe \"" + look.mesh + "\": drawn as a box");
    Emitter e{out};
    e.Box({-look.size.x / 2, 0, -look.size.z / 2}, {look.size.x / 2, look.size.y, look.size.z / 2}, look.tint);
    return out;
  }
  const json& recipe = it->second;
  const std::string& name = it->first;
  const json colors = recipe.value("colors", json::object());
  // An unknown material acts as an empty one, without a report.
  const json material = materials_.contains(look.material) ? materials_[look.material] : json::object();
  const float W = look.size.x, H = look.size.y, D = look.size.z;

  bool glowing = false;  // set by the last colour(): that slot shines on its own
  // Resolves a part's colour in steps: literal or slot colour, tint, lights, material slot, then
  // fade and soot. Each call resets `glowing`, so the caller must read it before calling again. A
  // value that is not a string gives plain grey.
  auto colour = [&](const json& v, uint32_t salt) -> Color {
    glowing = false;
    Color c{0.6f, 0.6f, 0.6f, 1};
    if (!v.is_string()) return c;
    std::string slot = v.get<std::string>();
    // A literal colour clears the slot name, so lights and material slots pass it by, but fade and
    // soot still apply.
    if (!slot.empty() && slot[0] == '#') {
      ParseColorName(slot, c);
      slot.clear();
    } else {
      // Slots are noted once each, in order of first use. A slot that has no colour in the recipe
      // is reported even when the material would fill it.
      if (std::find(out.slots.begin(), out.slots.end(), slot) == out.slots.end()) out.slots.push_back(slot);
      if (colors.contains(slot) && colors[slot].is_string()) {
        if (!ParseColorName(colors[slot].get<std::string>(), c)) problems.push_back("mesh " + name + ": bad colour for " + slot);
      } else if (slot != "beaconA" && slot != "beaconB") {  // beacons have their own colours, below
        problems.push_back("mesh " + name + ": no colour for slot " + slot);
      }
      // The copy's tint multiplies walls and bodies alone, so trim, doors and glass look the same
      // on each copy. A red of 0.9 under a tint of 0.5 becomes 0.45.
      if (slot == "wall" || slot == "body") c = {c.r * look.tint.r, c.g * look.tint.g, c.b * look.tint.b, c.a};
    }
    // Lights: lamps glow and beacons flash while on.
    if (slot == "lamp" && look.lightsOn) {
      glowing = true;
      return {1, 0.92f, 0.6f, 1};
    }
    if (slot == "beaconA" || slot == "beaconB") {
      if (!look.lightsOn) return {0.45f, 0.45f, 0.5f, 1};
      glowing = true;
      // The two beacons are opposite: with blink off A is red and B blue, and with blink on they
      // swap.
      bool red = (slot == "beaconA") != look.blink;
      return red ? Color{1, 0.1f, 0.27f, 1} : Color{0.16f, 0.47f, 1, 1};
    }
    // A colour the material names for a slot is final and returns before fade and soot. That keeps
    // the windows of "clean" at their own colour while the walls fade. The warmer windows are
    // those whose hash divides by five, so the choice is fixed by variant and salt.
    if (!slot.empty() && material.contains("slots") && material["slots"].contains(slot)) {
      ParseColorName(material["slots"][slot].get<std::string>(), c);
      // Light from inside: lit windows, the fire behind burnt ones, neon.
      glowing = (look.material == "light" || look.material == "burnt") && (slot == "window" || slot == "glass" || slot == "neon");
      // Lit windows: a few are warmer, as rooms differ.
      if (slot == "window" && look.material == "light" && Hash(static_cast<uint32_t>(look.variant) * 131 + salt) % 5 == 0)
        c = Mix(c, {1, 0.8f, 0.55f, 1}, 0.6f);
      return c;
    }
    // The target takes the colour's own alpha, so only red, green and blue move. With both set,
    // soot darkens the already faded colour.
    if (material.contains("fade")) c = Mix(c, {0.84f, 0.84f, 0.84f, c.a}, material["fade"].get<float>());
    if (material.contains("soot")) c = Mix(c, {0.17f, 0.14f, 0.13f, c.a}, material["soot"].get<float>());
    return c;
  };
  // Heights: a number is a fraction of the height; "t-0.5" is half a unit under the top,
  // "f+2" two units over the foot.
  auto height = [&](const json& v, float fallback) -> float {
    if (v.is_number()) return v.get<float>() * H;
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      try {
        // With H = 3, "t-0.4" gives 2.6 and "t" alone gives 3. Text that stof cannot read throws,
        // and the empty catch lets it fall through to the report below.
        if (!s.empty() && s[0] == 't') return H + (s.size() > 1 ? std::stof(s.substr(1)) : 0);
        if (!s.empty() && s[0] == 'f') return s.size() > 1 ? std::stof(s.substr(1)) : 0;
      } catch (const std::exception&) {
      }
      problems.push_back("mesh " + name + ": bad height \"" + s + "\"");
    }
    return fallback;
  };
  // Fractions count from the model's centre, so with a width of 2 the default -0.5 to 0.5 becomes
  // -1 to 1. Nothing swaps the two numbers: the lower one has to come first.
  auto range = [&](const json& part, const char* key, float lo, float hi, float scale) -> std::pair<float, float> {
    if (!part.contains(key)) return {lo * scale, hi * scale};
    const json& r = part[key];
    if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number()) {
      problems.push_back("mesh " + name + ": \"" + key + "\" must be two numbers");
      return {lo * scale, hi * scale};
    }
    return {r[0].get<float>() * scale, r[1].get<float>() * scale};
  };
  auto yRange = [&](const json& part) -> std::pair<float, float> {
    if (!part.contains("y")) return {0, H};
    const json& r = part["y"];
    if (!r.is_array() || r.size() != 2) {
      problems.push_back("mesh " + name + ": \"y\" must be two heights");
      return {0, H};
    }
    // Each end falls back by itself, so a bad top still keeps a good foot.
    return {height(r[0], 0), height(r[1], H)};
  };

  Emitter e{out};
  uint32_t salt = 0;
  for (const json& part : recipe["parts"]) {
    // Numbers the parts from 1, so two window parts light up differently. Adding a part to a
    // recipe shifts the pattern of those after it.
    ++salt;
    const std::string shape = part.value("shape", "");
    auto [x0, x1] = range(part, "x", -0.5f, 0.5f, W);
    auto [z0, z1] = range(part, "z", -0.5f, 0.5f, D);
    auto [y0, y1] = yRange(part);
    const Vec3 lo{x0, y0, z0}, hi{x1, y1, z1};
    const Color col = colour(part.value("color", json("#999999")), salt);
    // Taken at once, because a second colour such as a gable's "ends" or an awning's "color2"
    // resets `glowing`. Those follow the glow of the part's main colour.
    e.glow = glowing;
    if (shape == "box") {
      e.Box(lo, hi, col);
    } else if (shape == "gable") {
      e.Gable(lo, hi, part.value("ridge", "x") == "x", col, part.contains("ends") ? colour(part["ends"], salt) : col);
    } else if (shape == "pyramid") {
      e.Pyramid(lo, hi, col);
    } else if (shape == "cylinder" || shape == "cone") {
      const std::string axis = part.value("axis", "y");
      e.Round(lo, hi, axis.empty() ? 'y' : axis[0], part.value("sides", 8), col, shape == "cone");
    } else if (shape == "ball") {
      e.Ball(lo, hi, col);
    } else if (shape == "windows") {
      // Panes in rows and columns on the chosen faces of the part's box; the front's middle
      // ground-floor pane becomes the door.
      const json sp = part.value("spacing", json::array({1.1, 1.2}));
      const json pane = part.value("pane", json::array({0.55, 0.55}));
      // The floor of 0.3 keeps a zero or tiny spacing from dividing by zero or making a flood of
      // panes.
      const float sx = std::max(0.3f, sp[0].get<float>()), sy = std::max(0.3f, sp[1].get<float>());
      const float pw = pane[0].get<float>() / 2, ph = pane[1].get<float>() / 2;
      const bool door = part.value("door", false);
      // Asked for only when there is a door, so a recipe without one needs no "door" colour.
      const Color doorColour = door ? colour(json("door"), salt) : Color{};
      // An alpha of zero stands for no frame, and is tested before the frame is drawn.
      const Color frame = part.contains("frame") ? colour(part["frame"], salt) : Color{0, 0, 0, 0};
      // Rounds down but keeps at least one row. A height of 3 at a spacing of 1.2 gives 2 rows,
      // which are then spread evenly with centres at 0.75 and 2.25.
      const int rows = std::max(1, static_cast<int>((y1 - y0) / sy));
      const std::string faces = part.value("faces", "all");
      int faceIndex = 0;
      for (const Face& f : FacesOf(faces, lo, hi)) {
        const int cols = std::max(1, static_cast<int>(f.width / sx));
        // Lifts panes off the wall; in the same plane the two would fight for depth. This `out`
        // hides the mesh of that name, which is still reached through the emitter.
        const Vec3 out = f.normal * 0.03f;
        for (int r = 0; r < rows; ++r) {
          const float y = y0 + (r + 0.5f) * (y1 - y0) / rows;
          for (int c = 0; c < cols; ++c) {
            const float x = -f.width / 2 + (c + 0.5f) * f.width / cols;
            Vec3 o = f.origin + f.along * x + Vec3{0, y, 0} + out;
            // The colour is resolved per pane, as the salt mixes part, face, row and column. Part
            // 3, face 1, row 0, column 2 gives 2931 + 131 + 0 + 2 = 3064.
            const Color wc = colour(part.value("color", json("window")), salt * 977 + faceIndex * 131 + r * 17 + c);
            const bool paneGlows = glowing;
            // With 3 columns the door takes the middle one; with 4 it takes index 2, just past the
            // middle. It replaces the pane there.
            if (door && faceIndex == 0 && faces != "sides" && r == 0 && c == cols / 2) {
              // The door stands on the part's foot and is 0.9 wide whatever the pane size. Rows
              // 1.5 high give a door of 1.35, and tall rows stop at 2.
              const float dh = std::min(2.0f, (y1 - y0) / rows * 0.9f);
              Vec3 base = f.origin + f.along * x + Vec3{0, y0, 0} + out;
              e.glow = false;
              e.Quad(base - f.along * 0.45f, base + f.along * 0.45f, base + f.along * 0.45f + Vec3{0, dh, 0},
                     base - f.along * 0.45f + Vec3{0, dh, 0}, doorColour);
              continue;
            }
            e.glow = false;
            if (frame.a > 0) {
              // Half the offset puts the frame between wall and pane, so the pane covers its
              // middle and a border of 0.07 shows.
              Vec3 fo = o - out * 0.5f;
              e.Quad(fo - f.along * (pw + 0.07f) - Vec3{0, ph + 0.07f, 0}, fo + f.along * (pw + 0.07f) - Vec3{0, ph + 0.07f, 0},
                     fo + f.along * (pw + 0.07f) + Vec3{0, ph + 0.07f, 0}, fo - f.along * (pw + 0.07f) + Vec3{0, ph + 0.07f, 0}, frame);
            }
            e.glow = paneGlows;
            e.Quad(o - f.along * pw - Vec3{0, ph, 0}, o + f.along * pw - Vec3{0, ph, 0}, o + f.along * pw + Vec3{0, ph, 0},
                   o - f.along * pw + Vec3{0, ph, 0}, wc);
          }
        }
        ++faceIndex;
      }
    } else if (shape == "awning") {
      // A striped canopy sloping out from the front wall (z1) by `depth` units.
      const float depth = part.value("depth", 1.0f);
      const int stripes = std::max(1, part.value("stripes", 6));
      const Color second = part.contains("color2") ? colour(part["color2"], salt) : col;
      for (int s = 0; s < stripes; ++s) {
        // A stripe's right edge is worked out just as the next one's left edge, so no gap opens
        // between them.
        const float a = x0 + (x1 - x0) * s / stripes, b = x0 + (x1 - x0) * (s + 1) / stripes;
        const Color c = s % 2 ? second : col;
        // The canopy falls from y1 at the wall to y0 at its outer edge, and the second quad hangs
        // a strip 0.25 below that.
        e.Quad({a, y1, z1}, {a, y0, z1 + depth}, {b, y0, z1 + depth}, {b, y1, z1}, c);
        e.Quad({a, y0, z1 + depth}, {a, y0 - 0.25f, z1 + depth}, {b, y0 - 0.25f, z1 + depth}, {b, y0, z1 + depth}, c);
      }
    } else if (shape == "sign") {
      // A board on the front (z1) with the copy's sign picture, when it has one.
      const Vec3 n{0, 0, 1};
      const float zf = z1 + 0.06f;
      e.Box({x0, y0, z1}, {x1, y1, zf}, col);
      // Without sprites, a sign name or a sprite found under it, the board stays bare.
      if (sprites && !look.sign.empty()) {
        if (const Sprite* s = sprites->Find(look.sign)) {
          // The picture is a centred square with a margin of 8% of the board's shorter side: a
          // board of 2 by 1 gets a margin of 0.08 and a picture 0.84 wide.
          const float m = std::min(x1 - x0, y1 - y0) * 0.08f;
          const float side = std::min(x1 - x0, y1 - y0) - 2 * m;
          const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
          // The picture does not go through colour(), so the material's effect is imitated here by
          // darkening its tint.
          const float dim = look.material == "burnt" ? 0.3f : look.material == "clean" ? 0.75f : 1;
          const Color tint{dim, dim, dim, 1};
          e.TexQuad({cx - side / 2, cy - side / 2, zf + 0.01f}, {cx + side / 2, cy - side / 2, zf + 0.01f},
                    {cx + side / 2, cy + side / 2, zf + 0.01f}, {cx - side / 2, cy + side / 2, zf + 0.01f}, tint, s->region.u0,
                    s->region.v0, s->region.u1, s->region.v1);
        }
      }
      (void)n;
    } else {
      // The part adds no triangles and the rest of the recipe is still built.
      problems.push_back("mesh " + name + ": unknown shape \"" + shape + "\"");
    }
  }
  return out;
}

}  // namespace app::render
