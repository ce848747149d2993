#include "game/cities/bank_truck_manager.h"

#include "engine/reflect.h"
#include "game/fire/graph.h"

namespace game {

void BankTruckManager::Reflect(engine::Reflector& r) {
  r.Field("pointTitle", pointTitle);
  r.Field("speedMove", speedMove);
  r.Field("myGraph", myGraph);
  r.Field("effectDestroy", effectDestroy);
  r.Field("nodeCurrent", nodeCurrent);
}

}  // namespace game
