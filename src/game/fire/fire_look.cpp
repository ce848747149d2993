// What the fire service looks like, written to render models: the truck's body per skin with
// its light bar, the firemen as jointed figures with their clips, and their water jets.
#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/render_model.h"
#include "game/buildings/building_manager.h"
#include "game/fire/fire_car_manager.h"
#include "game/buildings/fire_man_manager.h"

namespace game {
namespace {

constexpr engine::Color kSkinTints[] = {{0.9f, 0.22f, 0.21f, 1}, {0.85f, 0.26f, 0.08f, 1}, {0.78f, 0.16f, 0.16f, 1},
                                        {0.94f, 0.42f, 0.0f, 1},  {0.08f, 0.4f, 0.75f, 1},  {0.18f, 0.49f, 0.2f, 1}};

// A skin object's scale is the truck's box and its position the box's centre.
void PlaceOnBox(engine::MeshModel& model, const engine::Object& box) {
  const bool boxed = !(box.localScale() == engine::Vec3::One());
  model.size = boxed ? engine::Vec3::One() : engine::Vec3{2.2f, 1.8f, 4.6f};
  model.offset = boxed ? engine::Vec3{0, -0.5f, 0} : engine::Vec3{};
}

}  // namespace

void FireCarManager::WriteLook() {
  const bool lights = stateCar != kTruckIdle;
  bool any = false;
  for (size_t i = 0; i < listSkin.size(); ++i) {
    if (listSkin[i] == nullptr) continue;
    engine::MeshModel& model = engine::RenderModel<engine::MeshModel>(*listSkin[i]);
    model.mesh = "truck";
    model.material = "";
    model.tint = kSkinTints[i % 6];
    model.shadow = true;
    model.lightsOn = lights;
    PlaceOnBox(model, *listSkin[i]);
    any = true;
  }
  if (goldTruckSkin != nullptr) {
    engine::MeshModel& model = engine::RenderModel<engine::MeshModel>(*goldTruckSkin);
    model.mesh = "truck";
    model.material = "gold";
    model.shadow = true;
    model.lightsOn = lights;
    PlaceOnBox(model, *goldTruckSkin);
    any = true;
  }
  if (!any) {
    // A truck without skins (a test's) still shows as a red truck.
    engine::MeshModel& model = engine::RenderModel<engine::MeshModel>(*object());
    model.mesh = "truck";
    model.material = isGoldTruck ? "gold" : "";
    model.tint = kSkinTints[0];
    model.shadow = true;
    model.lightsOn = lights;
    PlaceOnBox(model, *object());
  }
}

void FireManManager::WriteLook() {
  engine::Figure& figure = engine::RenderModel<engine::Figure>(*object());
  figure.look = "fireman";
  figure.shirt = {1, 0.7f, 0.0f, 1};      // the yellow turnout coat
  figure.trousers = {0.2f, 0.22f, 0.26f, 1};
  figure.hat = isGoldTruck ? engine::Color{1, 0.84f, 0, 1} : engine::Color{0.83f, 0.18f, 0.18f, 1};
  figure.height = 2.0f;  // a touch over life size, so a crew reads on a phone
  figure.animator = myAni;
  figure.motions = {{"Run", engine::Motion::run}, {"IdleWater", engine::Motion::spray}, {"JumpB", engine::Motion::cheer}};
}

void FireManManager::WriteWaterLook() {
  if (waterGun == nullptr) return;
  engine::ParticleEmitter& jet = engine::RenderModel<engine::ParticleEmitter>(*waterGun);
  jet.kind = engine::ParticleKind::water;
  jet.count = 24;
  jet.size = 1.1f;
  const engine::Vec3 from = waterGun->position();
  const engine::Vec3 fwd = object()->forward();
  engine::Vec3 to = from + fwd * 3;
  if (buildBurnt != nullptr) {
    // Aimed just outside a wall of the burning box: firemen stand in front of the shop, so
    // the jet climbs the wall the player sees instead of ending inside the box, hidden.
    engine::Object* box = buildBurnt->buildBurnt;
    const bool shown = box != nullptr && box->activeInHierarchy();
    const engine::Vec3 centre = shown ? box->position() : buildBurnt->object()->position() + engine::Vec3{0, 2.2f, 0};
    const engine::Quat turn = shown ? box->rotation() : buildBurnt->object()->rotation();
    const engine::Vec3 scale = shown ? box->lossyScale() : engine::Vec3{3.2f, 3, 3.2f};
    const engine::Vec3 half{std::fabs(scale.x) * 0.5f, std::fabs(scale.y) * 0.5f, std::fabs(scale.z) * 0.5f};
    const engine::Vec3 local = turn.Inverse() * (from - centre);
    // The wall he stands most in front of (by how far out he is for each wall's size), its
    // point nearest him pulled halfway to the wall's middle, up at its top where the flames
    // are: the jet climbs the shop front in a long arc.
    const bool side = std::fabs(local.x) / std::max(half.x, 1e-3f) > std::fabs(local.z) / std::max(half.z, 1e-3f);
    const float sx = local.x < 0 ? -1.0f : 1.0f, sz = local.z < 0 ? -1.0f : 1.0f;
    const engine::Vec3 wall = side ? engine::Vec3{sx * (half.x + 0.25f), half.y * 0.9f, std::clamp(local.z, -half.z, half.z) * 0.5f}
                                   : engine::Vec3{std::clamp(local.x, -half.x, half.x) * 0.5f, half.y * 0.9f, sz * (half.z + 0.25f)};
    to = centre + turn * wall;
  }
  jet.target = to;
}

}  // namespace game
