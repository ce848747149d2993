#include "game/buildings/fire_man_manager.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/core/events.h"
#include "game/fire/fire_car_manager.h"
#include "game/roads/steering.h"

namespace game {

namespace {
float SpeedUpUse() { return GameManager::instane != nullptr ? GameManager::instane->speedUpUse : 1.0f; }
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
  FireCarManager* car = myFireCar.Get();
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
  PlayAnimation("Run", (speedMove + SpeedUpUse()) / 5.0f * 2.0f);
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
  const float speed = speedMove + SpeedUpUse();
  // A slot close beside him would leave him circling it for ever: he turns on the spot.
  SteerTowards(*self, target->position(), speed, world()->time().deltaTime, /*turnOnTheSpot=*/true);
  if (engine::Distance(self->position(), target->position()) > kWaypointReach) return;
  isMove = false;
  if (isPoint) {
    self->SetRotation(target->rotation());
    self->SetPosition(target->position());
    SetFireWater(isGoldTruck ? 5 : 1);
  } else {
    if (FireCarManager* car = myFireCar.Get()) car->CheckMoveBack();
    world()->Destroy(self);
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
    Emit(CrewInPlace{building->idBuilding});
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
    engine::Object* effect = w->Instantiate(*effectDestroy, object()->position(),
                                            engine::Quat::Identity(), nullptr);
    w->Destroy(effect, 1);
  }
  w->Destroy(object());
}

void FireManManager::Reflect(engine::Reflector& r) {
  r.Field("waterGun", waterGun);
  r.Field("myAni", myAni);
  r.Field("myFireCar", myFireCar);
  r.Field("buildBurnt", buildBurnt);
  r.Field("effectDestroy", effectDestroy);
}

}  // namespace game
