#include "game/fire/fire_man_manager.h"

#include "engine/reflect.h"
#include "game/buildings/building_manager.h"
#include "game/fire/fire_car_manager.h"

namespace game {

void FireManManager::Reflect(engine::Reflector& r) {
  r.Field("waterGun", waterGun);
  r.Field("myAni", myAni);
  r.Field("myFireCar", myFireCar);
  r.Field("buildBurnt", buildBurnt);
  r.Field("effectDestroy", effectDestroy);
}

}  // namespace game
