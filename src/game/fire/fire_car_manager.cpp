#include "game/fire/fire_car_manager.h"

#include "engine/reflect.h"
#include "game/buildings/building_manager.h"
#include "game/fire/graph.h"

namespace game {

void FireCarManager::Reflect(engine::Reflector& r) {
  r.Field("speedMove", speedMove);
  r.Field("myGraph", myGraph);
  r.Field("nodeStart", nodeStart);
  r.Field("nodeCurrent", nodeCurrent);
  r.Field("nodeEnd", nodeEnd);
  r.Field("listSkin", listSkin);
  r.Field("goldTruckSkin", goldTruckSkin);
  r.Field("stateCar", stateCar);
  r.Field("buildTarget", buildTarget);
  r.Field("containFireman", containFireman);
  r.Field("isBusy", isBusy);
  r.Field("canDestroy", canDestroy);
  r.Field("numberFireman", numberFireman);
}

}  // namespace game
