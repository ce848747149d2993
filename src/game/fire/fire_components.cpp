#include "game/fire/fire_components.h"

#include "engine/registry.h"
#include "game/fire/fire_car_manager.h"
#include "game/fire/fire_man_manager.h"
#include "game/fire/follower.h"
#include "game/fire/graph.h"

namespace game {

void RegisterFireComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Node>("Node");
  ComponentRegistry::Register<Graph>("Graph");
  ComponentRegistry::Register<FireCarManager>("FireCarManager");
  ComponentRegistry::Register<FireManManager>("FireManManager");
  ComponentRegistry::Register<Follower>("Follower");
}

}  // namespace game
