/*
 * Runs a city's truck replacement: while runSpawnFirecar is set, Update advances a timer each
 * frame, shows it on the call button and at its end adds one truck to listFireCar. A parked truck
 * is reused before a new copy is made, and the dispatch button is refreshed last, once the list is
 * complete.
 */
#include "game/cities/level_map.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/cities/title_bank_truck.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/fire/fire_car_manager.h"
#include "game/fire/fire_dispatch.h"

namespace game {

void LevelMap::Update() { RunSpawnFirecar(); }

void LevelMap::RunSpawnFirecar() {
  if (!runSpawnFirecar) return;
  GameManager* gm = GameManager::Of(world());
  runTimeSpawnFirecar += world()->time().deltaTime;
  // The bar shows the elapsed share, so 2.5 s of 10 s gives 0.25; a spawn time of zero shows a
  // full bar and avoids the division.
  if (gm != nullptr)
    SetFill(gm->processFirecar, timeSpawnFirecar > 0 ? runTimeSpawnFirecar / timeSpawnFirecar : 1.0f);
  if (runTimeSpawnFirecar < timeSpawnFirecar) return;
  // Cleared before the truck is made, so a missing levelCar is logged once and not every frame.
  // The elapsed time is left as it is; whoever sets the flag again has to zero it for a full wait.
  runSpawnFirecar = false;
  if (levelCar == nullptr || levelCar->object() == nullptr) {
    engine::Log::Error("city '" + object()->Path() + "' has no scene truck (levelCar) to copy");
  } else {
    FireCarManager* car = nullptr;
    // A truck back from an earlier trip, made like a fresh copy; else a copy of the scene truck.
    if (!parkedFireCars.empty()) {
      FireCarManager* parked = parkedFireCars.back();
      // Taken off the list before the revival is tried: if Revive returns null, the truck is not
      // tried again and a fresh copy is made below.
      parkedFireCars.pop_back();
      engine::DeferLifecycle batch(*world());
      if (world()->Revive(parked->object(), *levelCar->object(), object()) != nullptr) {
        parked->ResetLike(*levelCar);
        car = parked;
      }
    }
    if (car == nullptr) car = world()->Instantiate(*levelCar->object(), object())->GetComponent<FireCarManager>();
    car->SetStartCar();
    // Set on the spawned truck and not on levelCar, which later spawns still copy from.
    car->canDestroy = true;
    listFireCar.push_back(car);
  }
  if (gm != nullptr) {
    gm->myFireCar = &listFireCar;
    FireDispatch::Of(*gm).UpdateButtonFirecarState();
  }
}

void LevelMap::Reflect(engine::Reflector& r) {
  r.Field("nameMap", nameMap);
  r.Field("iconBadge", iconBadge);
  r.Field("myTitleBankTruck", myTitleBankTruck);
  r.Field("limitXAxis", limitXAxis);
  r.Field("limitZAxis", limitZAxis);
  r.Field("levelBuildings", levelBuildings);
  r.Field("levelCar", levelCar);
  r.Field("listQuest", listQuest);
}

}  // namespace game
