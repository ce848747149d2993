#include "game/buildings/fire_man_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render_model.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/core/camera_manager.h"
#include "game/core/city.h"
#include "game/core/effect_pool.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/roads/steering.h"

namespace game {

namespace {
float SpeedUpUse(engine::World* world) {
  const GameManager* gm = GameManager::Of(world);
  return gm != nullptr ? gm->speedUpUse : 1.0f;
}
}  // namespace

FireManManager::FireManManager() {
  RegisterCall("SetMove", &FireManManager::SetMove);
  RegisterCall("SetDestroy", &FireManManager::SetDestroy);
}

void FireManManager::MoveToPoint(engine::Object* newTarget, float timeDelay, bool isGold) {
  CancelInvoke();
  targetMove = newTarget;
  isGoldTruck = isGold;
  WriteLook();
  isPoint = true;
  Invoke("SetMove", timeDelay);
}

void FireManManager::MoveToCar(float timeDelay) {
  CancelInvoke();
  engine::Component* car = myFireCar.Get();
  targetMove = car != nullptr ? car->object() : nullptr;
  isPoint = false;
  Invoke("SetMove", timeDelay);
}

void FireManManager::ShowDestroy(float timeDelay) {
  CancelInvoke();
  Invoke("SetDestroy", timeDelay);
}

void FireManManager::SetMove() {
  isMove = true;
  SetRun();
}

void FireManManager::SetRun() {
  SetShown(waterGun, false);
  PlayAnimation("Run", (speedMove + SpeedUpUse(world())) / 5.0f * 2.0f);
}

void FireManManager::PlayAnimation(const std::string& clip, float speed) {
  nowAniName = clip;
  nowAniSpeed = speed;
  if (myAni != nullptr) {
    myAni->SetClipSpeed(clip, speed);
    myAni->Play(clip);
  }
}

void FireManManager::OnEnable() {
  WriteLook();
  // A city hidden and shown again: the animation carries on where the fireman was.
  if (!nowAniName.empty() && myAni != nullptr) {
    myAni->SetClipSpeed(nowAniName, nowAniSpeed);
    myAni->Play(nowAniName);
  }
}

void FireManManager::Update() {
  if (!isMove) return;
  engine::Object* target = targetMove.Get();
  if (target == nullptr) {  // the truck he ran back to is gone
    isMove = false;
    return;
  }
  engine::Object* self = object();
  const float speed = speedMove + SpeedUpUse(world());
  // A slot close beside him would leave him circling it for ever: he turns on the spot.
  SteerTowards(*self, target->position(), speed, world()->time().deltaTime, /*turnOnTheSpot=*/true);
  if (engine::Distance(self->position(), target->position()) > kWaypointReach) return;
  isMove = false;
  if (isPoint) {
    self->SetRotation(target->rotation());
    self->SetPosition(target->position());
    SetFireWater(isGoldTruck ? 5 : 1);
  } else {
    if (engine::Component* car = myFireCar.Get()) Emit(*world(), FiremanBoarded{car});
    Vanish();
  }
}

void FireManManager::SetFireWater(int numCount) {
  SetShown(waterGun, true);
  PlayAnimation("IdleWater", 1);
  WriteWaterLook();
  BuildingManager* building = buildBurnt;
  if (building == nullptr) return;
  if (numCount > 0) {
    building->countFireman = std::min(building->countFireman + numCount, building->numberFireman);
    // Gold firemen came for free: nothing of theirs is in escrow.
    building->SaveFireman(!isGoldTruck);
  }
  // A fireman who reaches his slot after the fire is out does not light a second countdown
  // (it would put the fire out again and count the quest twice).
  if (building->countFireman >= building->numberFireman && building->buildState == BuildingState::burnt) {
    building->SetRunFireTime();
    Emit(*world(), CrewInPlace{building->idBuilding});
  }
  building->UpdateNumberFireman();
}

void FireManManager::SetHappy(float timeDelay) {
  SetShown(waterGun, false);
  PlayAnimation("JumpB", 1);
  engine::Vec3 euler = object()->rotation().ToEuler();
  euler.y += 180;
  object()->SetRotation(engine::Quat::Euler(euler));
  ShowDestroy(timeDelay);
}

void FireManManager::SetDestroy() {
  engine::World* w = world();
  if (effectDestroy != nullptr) {
    PlayEffect(*w, *effectDestroy, object()->position(), engine::Quat::Identity(), 1, /*activate=*/false);
  }
  Vanish();
}

void FireManManager::Vanish() {
  engine::World* w = world();
  City* city = madeFrom != nullptr ? object()->GetComponentInParent<City>() : nullptr;
  if (city == nullptr || object()->isDying()) {
    w->Destroy(object());
    return;
  }
  city->parkedFiremen.push_back({madeFrom, object()});
  w->Retire(object());
}

void FireManManager::ResetLike(const FireManManager& templ) {
  // What a copy takes from the template (the references into its own tree, waterGun and
  // myAni, are this fireman's already).
  myFireCar = templ.myFireCar.Get();
  buildBurnt = templ.buildBurnt;
  effectDestroy = templ.effectDestroy;
  speedMove = templ.speedMove;
  targetMove = templ.targetMove.Get();
  isMove = templ.isMove;
  isPoint = templ.isPoint;
  nowAniName = templ.nowAniName;
  nowAniSpeed = templ.nowAniSpeed;
  isGoldTruck = templ.isGoldTruck;
}

engine::Object* FireManManager::Spawn(engine::World& world, City* city, const engine::Object& templ,
                                      engine::Vec3 position, engine::Quat rotation, engine::Object* parent) {
  if (city != nullptr) {
    auto& pool = city->parkedFiremen;
    for (size_t i = pool.size(); i-- > 0;) {
      if (pool[i].templ != &templ) continue;
      engine::Object* parked = pool[i].fireman;
      pool.erase(pool.begin() + static_cast<long>(i));
      // Reset inside the batch, so his OnEnable sees a fresh copy's state.
      engine::DeferLifecycle batch(world);
      if (world.Revive(parked, templ, parent) == nullptr) break;
      FireManManager* self = parked->GetComponent<FireManManager>();
      const FireManManager* from = templ.GetComponent<FireManManager>();
      if (self != nullptr && from != nullptr) self->ResetLike(*from);
      auto* ani = parked->GetComponent<engine::Animator>();
      const auto* aniFrom = templ.GetComponent<engine::Animator>();
      if (ani != nullptr && aniFrom != nullptr) ani->Restart(*aniFrom);
      parked->SetPosition(position);
      parked->SetRotation(rotation);
      if (self != nullptr) self->madeFrom = &templ;
      return parked;
    }
  }
  engine::Object* copy = world.Instantiate(templ, position, rotation, parent);
  // Only a copy whose root is the fireman can go back whole into the pool.
  if (auto* fireman = copy->GetComponent<FireManManager>()) fireman->madeFrom = &templ;
  return copy;
}

void FireManManager::Reflect(engine::Reflector& r) {
  r.Field("waterGun", waterGun);
  r.Field("myAni", myAni);
  r.Field("myFireCar", myFireCar);
  r.Field("buildBurnt", buildBurnt);
  r.Field("effectDestroy", effectDestroy);
}

// ---- his look (render models) ----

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
