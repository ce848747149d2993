#pragma once
// The game's services (Wallet, FireDispatch, CityFlow, StaffRoster, Rewards) are made once per
// game, on first use, and held by its world: every caller reaches the same one through the
// service's Of(game) (the wallet through GameManager::wallet()), and no caller builds its own.
#include <memory>

#include "engine/world.h"
#include "game/core/game_manager.h"

namespace game {

template <class Service>
Service& HeldService(GameManager& game) {
  struct Slot {
    std::unique_ptr<Service> service;
    const GameManager* game = nullptr;
  };
  Slot& slot = game.world()->Extension<Slot>();
  if (slot.game != &game) {  // a new game in this world (a reload) gets services of its own
    slot.service.reset(new Service(game));
    slot.game = &game;
  }
  return *slot.service;
}

}  // namespace game
