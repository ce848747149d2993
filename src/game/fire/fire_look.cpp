// What the fire service looks like, written to render models: the truck's body per skin with
// its light bar, the firemen as jointed figures with their clips, and their water jets.
#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/render_model.h"
#include "game/buildings/building_manager.h"
#include "game/fire/fire_car_manager.h"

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

}  // namespace game
