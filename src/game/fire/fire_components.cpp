#include "game/fire/fire_components.h"

#include "engine/registry.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/fire/fire_car_manager.h"
#include "game/buildings/fire_man_manager.h"
#include "game/fire/follower.h"
#include "game/roads/graph.h"

namespace game {

void RegisterFireComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Node>("Node");
  ComponentRegistry::Register<Graph>("Graph");
  ComponentRegistry::Register<FireCarManager>("FireCarManager");
  ComponentRegistry::Register<FireManManager>("FireManManager");
  ComponentRegistry::Register<Follower>("Follower");

  // The call button re-checks whenever the money changes.
  Channel<WalletChanged>().Listen("fire: call button", [](const WalletChanged& changed) {
    if (changed.currency == Currency::Money && GameManager::instane != nullptr)
      GameManager::instane->UpdateButtonFirecarState();
  });
}

}  // namespace game
