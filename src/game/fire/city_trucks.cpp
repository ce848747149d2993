// A city's trucks and the spawn timer that replaces each dispatched truck.
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/fire/fire_car_manager.h"

namespace game {

std::vector<FireCarManager*>& LevelMap::GetListFireCar() {
  // An empty list is seeded with the scene truck, and the caller gets the city's own list by
  // reference, not a copy.
  if (listFireCar.empty() && levelCar != nullptr) listFireCar.push_back(levelCar);
  return listFireCar;
}

void LevelMap::SetSpawnFirecar() {
  runTimeSpawnFirecar = 0;
  runSpawnFirecar = true;
}

void LevelMap::Update() { RunSpawnFirecar(); }

void LevelMap::RunSpawnFirecar() {
  if (!runSpawnFirecar) return;
  GameManager* gm = GameManager::instane;
  runTimeSpawnFirecar += world()->time().deltaTime;
  // The bar shows elapsed over total time: 3 seconds of 12 fill 0.25. A zero duration gives 1
  // instead of dividing by zero.
  if (gm != nullptr)
    SetFill(gm->processFirecar, timeSpawnFirecar > 0 ? runTimeSpawnFirecar / timeSpawnFirecar : 1.0f);
  if (runTimeSpawnFirecar < timeSpawnFirecar) return;
  // Cleared before the button refresh below, which reports the truck as not ready while this flag
  // is set.
  runSpawnFirecar = false;
  if (levelCar == nullptr || levelCar->object() == nullptr) {
    engine::Log::Error("city '" + object()->Path() + "' has no scene truck (levelCar) to copy");
  } else {
    engine::Object* copy = world()->Instantiate(*levelCar->object(), object());
    FireCarManager* car = copy->GetComponent<FireCarManager>();
    // The scene truck may be mid-trip when copied, so the copied state, target and busy flag are
    // reset at once.
    car->SetStartCar();
    car->canDestroy = true;
    listFireCar.push_back(car);
  }
  if (gm != nullptr) {
    gm->myFireCar = &listFireCar;
    gm->UpdateButtonFirecarState();
  }
}

}  // namespace game
