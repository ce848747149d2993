// GameManager's side of the rewards: the shop and wheel buttons of the main screen and the
// reward sizes the designers set.
#include "engine/reflect.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/spin_wheel.h"

namespace game {

void GameManager::RegisterRewardCalls() {
  RegisterCall("ButShopLootBox", &GameManager::ButShopLootBox);
  RegisterCall("ButSpinWheel", &GameManager::ButSpinWheel);
}

void GameManager::ReflectRewards(engine::Reflector& r) {
  r.Field("maxGoldReward", maxGoldReward);
  r.Field("maxDiamondReward", maxDiamondReward);
  r.Field("maxUpgradeReward", maxUpgradeReward);
  r.Field("maxWheelReward", maxWheelReward);
}

void GameManager::ButShopLootBox() {
  PlayOneShot(clipButtonTap);
  SetShown(boxShopLootBox, true);
}

void GameManager::ButSpinWheel() {
  PlayOneShot(clipButtonTap);
  // TODO wheel
}

}  // namespace game
