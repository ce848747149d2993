// The smallest bodies of GameManager steps whose full behaviour belongs to the camera,
// roster, dispatch and advertising code. Each keeps the start-up and frame order
// true now and moves to its subsystem's file when that code lands.
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"

namespace game {

// The roster's saved level, stars and ownership; the authored values are the defaults.
void GameManager::LoadManager() {
  engine::SavedStore& s = store();
  for (int i = 0; i < static_cast<int>(listManager.size()); ++i) {
    ManagerCharacter& manager = listManager[i];
    manager.level = s.GetInt(KeyManagerLevel(i), manager.level);
    manager.star = s.GetInt(KeyManagerStar(i), manager.star);
    manager.unlocked = s.GetInt(KeyManagerUnlock(i), manager.unlocked ? 1 : 0) == 1;
  }
}

std::string GameManager::GetManagerMoneyIncome(int levelInput, int indexManager) const {
  if (indexManager < 0 || indexManager >= static_cast<int>(listManager.size())) return "0";
  return StringMath::NhanSoNguyen(listManager[indexManager].income, std::to_string(levelInput));
}

// HandleCamera and the rest of the camera input are in camera_input.cpp.

void GameManager::OpenWatchAdOffer(int code, const std::string& valueReward) {
  (void)valueReward;  // the offer panel lays itself out with it once it exists
  typeReward = code;
  SetShown(boxConfirmWatchAd, true);
}

}  // namespace game
