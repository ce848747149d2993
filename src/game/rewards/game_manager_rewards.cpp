// GameManager's side of the loot boxes: the shop button of the main screen and the level and
// spin sizes the designers set.
#include "engine/reflect.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"

namespace game {

void GameManager::RegisterRewardCalls() { RegisterCall("ButShopLootBox", &GameManager::ButShopLootBox); }

void GameManager::ReflectRewards(engine::Reflector& r) {
  r.Field("maxUpgradeReward", maxUpgradeReward);
  r.Field("maxWheelReward", maxWheelReward);
}

void GameManager::ButShopLootBox() {
  PlayOneShot(clipButtonTap);
  SetShown(boxShopLootBox, true);
}

}  // namespace game
