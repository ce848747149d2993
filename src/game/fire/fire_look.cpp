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
  const bool boxed = !(box.localScale == engine::Vec3::One());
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
  figure.height = 1.75f;
  figure.animator = myAni;
  figure.motions = {{"Run", engine::Motion::run}, {"IdleWater", engine::Motion::spray}, {"JumpB", engine::Motion::cheer}};
}

void FireManManager::WriteWaterLook() {
  if (waterGun == nullptr) return;
  engine::ParticleEmitter& jet = engine::RenderModel<engine::ParticleEmitter>(*waterGun);
  jet.kind = engine::ParticleKind::water;
  jet.count = 16;
  jet.size = 1.1f;
  const engine::Vec3 from = waterGun->position();
  const engine::Vec3 fwd = object()->forward();
  engine::Vec3 to = from + fwd * 3;
  if (buildBurnt != nullptr) {
    // Aimed at the wall of the burning box that faces the fireman, a little above its middle.
    engine::Object* box = buildBurnt->buildBurnt;
    const bool shown = box != nullptr && box->activeInHierarchy();
    const engine::Vec3 centre = shown ? box->position() : buildBurnt->object()->position() + engine::Vec3{0, 2.2f, 0};
    const engine::Vec3 half = (shown ? box->lossyScale() : engine::Vec3{3.2f, 3, 3.2f}) * 0.5f;
    const engine::Vec3 towards = engine::Normalized(engine::Vec3{from.x - centre.x, 0, from.z - centre.z});
    to = centre + towards * (std::min(std::fabs(half.x), std::fabs(half.z)) * 1.05f) + engine::Vec3{0, std::fabs(half.y) * 0.6f, 0};
  }
  jet.target = to;
}

}  // namespace game
