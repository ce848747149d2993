// The rewards' (rewards.h) shop button, and GameManager's side of the loot boxes: the shop
// button's name content binds and the level and spin sizes the designers set.
#include "engine/reflect.h"
#include "game/core/held_service.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/rewards.h"

namespace game {

Rewards& Rewards::Of(GameManager& game) { return HeldService<Rewards>(game); }

void Rewards::ButShopLootBox() {
  game_.PlayOneShot(game_.clipButtonTap);
  SetShown(game_.boxShopLootBox, true);
}

void GameManager::ButShopLootBox() { Rewards::Of(*this).ButShopLootBox(); }

}  // namespace game
