// firetown screenshot --contact-sheet: every building kind, vehicle and figure the game draws,
// side by side on one picture, each named, so a change to a model recipe is seen at a glance
// and the docs' sheet can be drawn again. The looks are the game's own: the building kinds
// come from the game's list of kinds and the meshes from the content's model recipes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/paths.h"
#include "app/progress.h"
#include "app/platform/window.h"
#include "app/render/png.h"
#include "app/render/renderer.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/render_model.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/core/manager.h"

namespace app {
namespace {

using engine::Color;
using engine::Vec3;

// One tile of the sheet: a mesh (or a figure when `figure` is set) and its name.
struct Tile {
  std::string label;
  std::string mesh, material, sign;
  Vec3 size{1, 1, 1};  // the model's own proportions; the sheet scales it to fit its cell
  Color tint = Color::White();
  bool lightsOn = false, shadow = false;
  float yaw = 210;  // a three-quarter view: the front and one side
  std::string figure;  // "fireman", "walker"
  int variant = 0;
};

// "HairSalon_Management" -> "Hair salon"
std::string KindLabel(std::string_view name) {
  name = name.substr(0, name.find('_'));
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i > 0 && std::isupper(static_cast<unsigned char>(c))) {
      out += ' ';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<Tile> SheetTiles(bool lit) {
  std::vector<Tile> tiles;
  const auto& names = engine::EnumNames<game::SkillManagement>::names;
  for (size_t k = 0; k < std::size(names); ++k) {
    Tile t;
    const std::string_view name = names[k];
    t.label = KindLabel(name);
    t.mesh = game::BuildingMeshName(static_cast<game::SkillManagement>(k));
    t.material = lit ? "light" : "clean";
    t.lightsOn = lit;
    t.sign = "Building" + std::string(name.substr(0, name.find('_')));
    t.size = {6.5f, 5.5f + 1.5f * static_cast<float>(k % 3), 5.5f};
    t.variant = static_cast<int>(k);
    tiles.push_back(t);
  }
  // The vehicles at the sizes the cities give them, lights on where they have any.
  auto vehicle = [&](const char* label, const char* mesh, const char* material, const char* sign, Vec3 size,
                     Color tint, bool lights, bool shadow) {
    Tile t;
    t.label = label, t.mesh = mesh, t.material = material, t.sign = sign;
    t.size = size, t.tint = tint, t.lightsOn = lights, t.shadow = shadow;
    t.yaw = 235;
    tiles.push_back(t);
  };
  const Color red{0.9f, 0.22f, 0.21f, 1}, white = Color::White();
  vehicle("Fire truck", "truck", "", "", {2.2f, 1.8f, 4.6f}, red, true, true);
  vehicle("Gold truck", "truck", "gold", "", {2.2f, 1.8f, 4.6f}, white, true, true);
  vehicle("Bank truck", "van/bank", "", "IconCash", {2.0f, 1.8f, 3.8f}, white, false, true);
  vehicle("Delivery van", "van/delivery", "", "", {1.8f, 1.6f, 3.2f}, white, false, true);
  vehicle("Car", "car", "", "", {1.5f, 1.3f, 3.0f}, {0.25f, 0.55f, 0.9f, 1}, false, true);
  vehicle("Boat", "boat", "", "", {2.6f, 3.5f, 6}, white, false, false);
  vehicle("Plane", "plane", "", "", {16, 5, 16}, white, false, true);
  Tile fireman;
  fireman.label = "Fireman";
  fireman.figure = "fireman";
  fireman.yaw = 200;
  tiles.push_back(fireman);
  Tile gold = fireman;
  gold.label = "Gold crew";
  gold.figure = "gold";
  tiles.push_back(gold);
  Tile walker = fireman;
  walker.label = "Walker";
  walker.figure = "walker";
  tiles.push_back(walker);
  return tiles;
}

const char* kHelp =
    "usage: firetown screenshot --contact-sheet PNG [--size WxH] [--content DIR] [--clean]\n"
    "\n"
    "Draws every building kind, vehicle and figure of the game side by side, each named, into\n"
    "PNG (default size 1500x1700), from the content's model and sprite recipes. Buildings are\n"
    "shown restored with their windows lit; --clean shows them before their fire. Every model\n"
    "is scaled to fill its tile, so the tiles are not to one scale. Fails (after drawing) when\n"
    "a building kind or vehicle has no recipe in models.json.\n";

}  // namespace

int RunContactSheet(const std::string& out, Args& args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  int width = 1500, height = 1700;
  if (auto size = args.Value("--size")) std::tie(width, height) = ParseSize(*size, "--size");
  const std::filesystem::path content = args.Value("--content").value_or(DefaultContentDir().string());
  const bool lit = !args.Flag("--clean");
  args.Flag("--mute");  // accepted like the other screenshots; the sheet is silent anyway
  if (!args.Rest().empty()) throw UsageError("unexpected argument " + args.Rest().front());
  if (!std::filesystem::is_regular_file(content / "models.json")) {
    std::fprintf(stderr, "firetown screenshot: no models.json in %s\n", content.string().c_str());
    return 1;
  }

  ProgressLine progress("firetown screenshot --contact-sheet");
  progress.Show("opening the renderer (it paints the sprites)");
  platform::Window window;
  platform::WindowOptions options;
  options.width = std::min(width, 800);
  options.height = std::min(height, 800);
  options.visible = false;
  options.resizable = false;
  if (!window.Open(options)) {
    progress.Done();
    std::fprintf(stderr, "firetown screenshot: %s\n", window.error().c_str());
    return 1;
  }
  render::Renderer renderer;
  if (!renderer.Init(content)) {
    progress.Done();
    std::fprintf(stderr, "firetown screenshot: the renderer could not start\n");
    return 1;
  }

  const std::vector<Tile> tiles = SheetTiles(lit);
  progress.Show("building " + std::to_string(tiles.size()) + " models");
  // A kind or vehicle without its own recipe would stand as a plain box in every city: the
  // sheet is still drawn, so the gap shows, and the command fails.
  int missing = 0;
  for (const Tile& t : tiles)
    if (t.figure.empty() && !renderer.meshes().Has(t.mesh)) {
      progress.Done();
      std::fprintf(stderr, "firetown screenshot: no model recipe \"%s\" for %s\n", t.mesh.c_str(), t.label.c_str());
      ++missing;
    }
  const int columns = 6;
  const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
  // A cell is `cell` world units wide; rows stand one behind the other on the ground, far
  // enough apart that a tall model does not cover the row behind it on screen.
  const float cell = 10, pitch = 32;
  const float rowStep = cell * 1.35f / std::sin(pitch * engine::kDegToRad);
  const float sheetW = columns * cell, sheetH = rows * cell * 1.35f;

  engine::World world(1);
  world.screen().width = width;
  world.screen().height = height;
  engine::Object* cam = world.Create("Camera");
  cam->SetLocalRotation(engine::Quat::Euler(pitch, 0, 0));
  auto* camera = cam->AddComponent<engine::Camera>();
  const float aspect = static_cast<float>(width) / height;
  const float titleRoom = 0.08f;  // of the picture's height, kept for the title
  camera->orthographicSize = std::max(sheetH * 0.5f / (1 - titleRoom), sheetW * 0.5f / aspect) * 1.03f;
  camera->nearClip = 0.3f;
  camera->farClip = 600;
  camera->backgroundColor = {0.55f, 0.78f, 0.45f, 1};
  // The middle of the grid on the ground, a little below the picture's centre for the title.
  const Vec3 middle{0, 0, -(rows - 1) * rowStep * 0.5f};
  const Vec3 forward = cam->localRotation() * Vec3::Forward(), up = cam->localRotation() * Vec3::Up();
  cam->SetLocalPosition(middle - forward * 250 + up * (camera->orthographicSize * titleRoom));

  engine::Object* canvasObj = world.Create("Canvas");
  auto* canvas = canvasObj->AddComponent<engine::Canvas>();
  canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
  auto label = [&](const std::string& text, engine::Vec2 at, int size, Color colour, float boxWidth) {
    engine::Object* o = world.Create(text, canvasObj);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta({boxWidth, static_cast<float>(size) * 1.5f});
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->bestFit = true;
  };
  label(lit ? "Firetown: every building kind, vehicle and figure" : "Firetown: every building kind before its fire",
        {static_cast<float>(width) * 0.5f, static_cast<float>(height) * (1 - titleRoom * 0.5f)}, height / 40,
        Color::White(), static_cast<float>(width) * 0.9f);
  // Labels are sized by the picture, so a smaller sheet keeps them legible against its tiles.
  const int labelSize = std::max(12, std::min(width / columns / 9, height / 60));

  for (size_t i = 0; i < tiles.size(); ++i) {
    const Tile& t = tiles[i];
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    const Vec3 foot{(col - (columns - 1) * 0.5f) * cell, 0, -row * rowStep};
    engine::Object* o = world.Create(t.label);
    o->SetLocalPosition(foot);
    o->SetLocalRotation(engine::Quat::Euler(0, t.yaw, 0));
    if (!t.figure.empty()) {
      // Three times life size, so a figure reads beside the buildings.
      o->SetLocalScale({3.2f, 3.2f, 3.2f});
      auto* animator = o->AddComponent<engine::Animator>();
      animator->clips = {{"Walk", 0.8f, 1, true}, {"Spray", 1, 1, true}};
      auto* figure = o->AddComponent<engine::Figure>();
      figure->animator = animator;
      if (t.figure == "walker") {
        figure->look = "walker";
        figure->motions = {{"Walk", engine::Motion::walk}};
        animator->Play("Walk");
      } else {
        // As the game dresses its crews: the yellow coat, a red helmet or the gold crew's.
        figure->look = "fireman";
        figure->shirt = {1, 0.7f, 0.0f, 1};
        figure->trousers = {0.2f, 0.22f, 0.26f, 1};
        figure->hat = t.figure == "gold" ? Color{1, 0.84f, 0, 1} : Color{0.83f, 0.18f, 0.18f, 1};
        figure->height = 1.75f;
        figure->motions = {{"Spray", engine::Motion::spray}};
        animator->Play("Spray");
      }
    } else {
      auto* model = o->AddComponent<engine::MeshModel>();
      const float fit = 7.0f / std::max({t.size.x, t.size.z, t.size.y * 0.8f});
      model->mesh = t.mesh;
      model->material = t.material;
      model->sign = t.sign;
      model->size = t.size * fit;
      model->tint = t.tint;
      model->lightsOn = t.lightsOn;
      model->shadow = t.shadow;
      model->variant = t.variant;
    }
    const Vec3 s = camera->WorldToScreenPoint(foot + Vec3{0, 0, -3.2f});
    label(t.label, {s.x, s.y - labelSize * 1.2f}, labelSize, Color::White(), static_cast<float>(width) / columns);
  }

  // A few frames, so every model has been built and the figures stand in their clip.
  for (int f = 0; f < 3; ++f) world.Frame(0.25f);
  progress.Show("drawing " + std::to_string(width) + "x" + std::to_string(height));
  renderer.Render(world, width, height);
  progress.Done();
  if (!render::WritePng(out, renderer.ReadPixels())) {
    progress.Done();
    std::fprintf(stderr, "firetown screenshot: cannot write %s\n", out.c_str());
    return 1;
  }
  std::fprintf(stderr, "contact sheet: %zu models, %d draw calls, %d triangles\n", tiles.size(),
               renderer.stats().drawCalls, renderer.stats().triangles);
  return missing == 0 ? 0 : 1;
}

}  // namespace app
