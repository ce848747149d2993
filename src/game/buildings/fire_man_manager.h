#pragma once
// One fireman: runs from the truck to a slot of the burning building, sprays water and counts
// for the building; when the fire is out he celebrates and vanishes.
// He lives with the buildings, which hold their firemen at their slots; the truck that brought
// him (fire) hears through FiremanBoarded when he is back in it.
#include <string>

#include "engine/animation.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/weak.h"

namespace game {

class BuildingManager;
class City;

class FireManManager : public engine::Behaviour<FireManManager> {
 public:
  engine::Object* waterGun = nullptr;
  engine::Animator* myAni = nullptr;  // clips "Run", "IdleWater", "JumpB"
  // His truck (a FireCarManager, which stands above the buildings); it may leave the map and
  // be removed while its firemen still work.
  engine::Weak<engine::Component> myFireCar;
  BuildingManager* buildBurnt = nullptr;
  engine::Object* effectDestroy = nullptr;  // template

  // Runtime state; not content.
  float speedMove = 5;
  engine::Weak<engine::Object> targetMove;
  bool isMove = false;
  bool isPoint = false;  // running to a slot (true) or back into the truck (false)
  std::string nowAniName;
  float nowAniSpeed = 1;
  bool isGoldTruck = false;
  // The template he was copied from, when he is the copy's root: he then goes back to his
  // city's pool when he vanishes, and the next call of that template takes him from there.
  const engine::Object* madeFrom = nullptr;

  FireManManager();

  // A fireman of the template at a world point under parent: one from the city's pool when
  // it holds one of that template (reset to the state a fresh copy has), else a copy. The
  // object made or revived; its FireManManager may sit lower in a content's own template.
  static engine::Object* Spawn(engine::World& world, City* city, const engine::Object& templ, engine::Vec3 position,
                               engine::Quat rotation, engine::Object* parent);

  // Each of these three first cancels the fireman's pending delayed call.
  void MoveToPoint(engine::Object* newTarget, float timeDelay, bool isGold);
  void MoveToCar(float timeDelay);
  void ShowDestroy(float timeDelay);

  void SetMove();
  void SetRun();
  // Sprays; numCount units are added to the building (0 for a fireman restored from a save).
  void SetFireWater(int numCount);
  void SetHappy(float timeDelay);
  void SetDestroy();
  // His figure, and his water jet aimed at the burning building.
  void WriteLook();
  void WriteWaterLook();

  void OnEnable() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void PlayAnimation(const std::string& clip, float speed);
  // Gone from the game: back into his city's pool, or destroyed when he has none.
  void Vanish();
  // The state a fresh copy of the template's fireman has.
  void ResetLike(const FireManManager& templ);
};

}  // namespace game
