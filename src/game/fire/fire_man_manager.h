#pragma once
// One fireman: runs from the truck to a slot of the burning building and sprays water.
#include <string>

#include "engine/animation.h"
#include "engine/component.h"
#include "engine/weak.h"

namespace game {

class BuildingManager;
class FireCarManager;

class FireManManager : public engine::Behaviour<FireManManager> {
 public:
  engine::Object* waterGun = nullptr;
  engine::Animator* myAni = nullptr;  // clips "Run", "IdleWater", "JumpB"
  // The truck may leave the map and be removed while its firemen still work.
  engine::Weak<FireCarManager> myFireCar;
  BuildingManager* buildBurnt = nullptr;
  engine::Object* effectDestroy = nullptr;  // template

  // Runtime state; not content.
  float speedMove = 5;
  engine::Object* targetMove = nullptr;
  bool isMove = false;
  bool isPoint = false;
  std::string nowAniName;
  float nowAniSpeed = 1;
  bool isGoldTruck = false;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
