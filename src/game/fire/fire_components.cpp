#include "game/fire/fire_components.h"

#include "engine/registry.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/fire/fire_car_manager.h"
#include "game/buildings/fire_man_manager.h"
#include "game/fire/follower.h"
#include "game/roads/graph.h"
#include "game/fire/fire_dispatch.h"

namespace game {

void RegisterFireComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Node>("Node");
  ComponentRegistry::Register<Graph>("Graph");
  ComponentRegistry::Register<FireCarManager>("FireCarManager");
  ComponentRegistry::Register<FireManManager>("FireManManager");
  ComponentRegistry::Register<Follower>("Follower");
}

void ListenForDispatch(GameManager& game) {
  // The call button re-checks whenever the money changes, or what it shows may have.
  Channel<WalletChanged>(*game.world()).Listen("fire: call button", [&game](const WalletChanged& changed) {
    if (changed.currency == Currency::Money) FireDispatch::Of(game).UpdateButtonFirecarState();
  });
  Channel<CallButtonStale>(*game.world()).Listen("fire: call button", [&game](const CallButtonStale&) {
    FireDispatch::Of(game).UpdateButtonFirecarState();
  });
  // The fire confirmation's truck: sent when one waits at the start and a building still
  // lacks firemen, paid through the escrow.
  Channel<TruckCallAsked>(*game.world()).Listen("fire: dispatch", [&game](const TruckCallAsked& ask) {
    GameManager* gm = &game;
    if (!gm->CheckBuildingBurning()) return;
    FireDispatch::Of(*gm).CallTruck(ask.price);
  });
  // A fireman back in his truck: the truck counts him and leaves once all are in.
  Channel<FiremanBoarded>(*game.world()).Listen("fire: trucks", [&game](const FiremanBoarded& back) {
    if (auto* truck = dynamic_cast<FireCarManager*>(back.truck)) truck->CheckMoveBack();
  });
}

}  // namespace game
