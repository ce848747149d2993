// What a building looks like, written to its render models: the mesh of its kind, the
// colours of its state, a sign with its icon, and the flames and smoke of its fire.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/object.h"
#include "engine/render_model.h"
#include "game/buildings/building_manager.h"

namespace game {

std::string BuildingMeshName(SkillManagement kind) {
  // "HairSalon_Management" -> "building/hairsalon".
  std::string_view name = engine::EnumNames<SkillManagement>::names[static_cast<int>(kind)];
  name = name.substr(0, name.find('_'));
  std::string mesh = "building/";
  for (char c : name) mesh += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return mesh;
}

namespace {

engine::Vec3 Abs(engine::Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
engine::Vec3 Divide(engine::Vec3 a, engine::Vec3 b) {
  auto d = [](float x, float y) { return std::fabs(y) > 1e-6f ? x / y : x; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

void BuildingManager::WriteLook() {
  engine::Object& self = *object();
  engine::MeshModel& model = engine::RenderModel<engine::MeshModel>(self);
  model.mesh = BuildingMeshName(skillManagement);
  model.material = BuildingStateName(buildState);
  model.sign = iconBuilding;
  model.variant = idBuilding;
  model.lightsOn = buildState == BuildingState::light;
  // The state's child is the box: its scale the size, its position the centre. Without one
  // a shop-sized box stands on the building's point.
  engine::Object* box = buildState == BuildingState::clean   ? buildClean
                        : buildState == BuildingState::burnt ? buildBurnt
                                                             : buildLight;
  if (box == nullptr || box == &self) box = meshShow != &self ? meshShow : nullptr;
  const engine::Vec3 scale = self.lossyScale();
  if (box != nullptr && !(box->lossyScale() == engine::Vec3::One())) {
    const engine::Vec3 size = Abs(box->lossyScale());
    const engine::Vec3 centre = self.rotation().Inverse() * (box->position() - self.position());
    model.size = Divide(size, scale);
    model.offset = Divide(centre - engine::Vec3{0, size.y * 0.5f, 0}, scale);
  } else {
    model.size = {3.2f, 2.6f + 0.7f * static_cast<float>(idBuilding % 4), 3.2f};
    model.offset = {};
  }
  WriteFireLook(1);
}

void BuildingManager::WriteFireLook(float scale) {
  if (buildFire == nullptr) return;
  const engine::MeshModel* model = object()->GetComponent<engine::MeshModel>();
  const engine::Vec3 size = model ? engine::Scale(model->size, Abs(object()->lossyScale())) : engine::Vec3{3.2f, 3, 3.2f};
  // Flames grow with the building, so a big store burns like one.
  const float grow = std::max(1.0f, std::min(size.x, size.z) / 3.2f);
  const float k = engine::Clamp(scale, 0.0f, 1.0f);
  // The box in world space, to lift a flame point inside it to the roof above it.
  const engine::Vec3 foot = object()->position() + object()->rotation() * (model ? engine::Scale(model->offset, object()->lossyScale()) : engine::Vec3{});
  for (int i = 0; i < buildFire->ChildCount(); ++i) {
    engine::Object& point = *buildFire->Child(i);
    engine::ParticleEmitter& flame = engine::RenderModel<engine::ParticleEmitter>(point);
    const engine::Vec3 local = object()->rotation().Inverse() * (point.position() - foot);
    // A point over the footprint sits on the roof of the box now shown: the burnt shell is
    // lower than the shop was, and flames left at the old roof's height float in the air.
    const bool inside = std::fabs(local.x) < size.x * 0.5f && std::fabs(local.z) < size.z * 0.5f;
    flame.offset = inside ? engine::Vec3{0, size.y - local.y, 0} : engine::Vec3{};
    flame.kind = engine::ParticleKind::fire;
    flame.count = 9;
    flame.size = 1.5f * grow;
    flame.spread = 0.7f * grow;
    flame.intensity = std::max(0.15f, k);
  }
  // Smoke rises over the roof's middle, thinning as the fire dies.
  engine::ParticleEmitter& smoke = engine::RenderModel<engine::ParticleEmitter>(*buildFire);
  smoke.kind = engine::ParticleKind::smoke;
  smoke.count = 10;
  smoke.size = 1.3f * grow;
  smoke.spread = 0.5f * size.x;
  smoke.offset = foot - buildFire->position() + engine::Vec3{0, size.y + 0.6f, 0};
  smoke.intensity = std::max(0.2f, k);
}

}  // namespace game
