// The smallest bodies of GameManager steps whose full behaviour belongs to the camera, city,
// roster, quest panel, dispatch and advertising code. Each keeps the start-up and frame order
// true now and moves to its subsystem's file when that code lands.
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/cities/level_map.h"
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

// Shows the current city only and records it as visited; its camera place, name, trucks and
// quest panel come with the city code.
void GameManager::LoadLevelMap() {
  for (size_t i = 0; i < listLevelMap.size(); ++i) {
    const bool current = static_cast<int>(i) == indexLevelMap;
    SetShown(listLevelMap[i], current);
    if (i < listLevelTitle.size()) SetShown(listLevelTitle[i], current);
  }
  if (LevelMap* city = GetCurrentLevelMap()) {
    limitXAxis = city->limitXAxis;
    limitZAxis = city->limitZAxis;
    PlaceCameraInCity();
    store().SetInt(KeyUnlockLevelMap(indexLevelMap), 1);
    store().SetInt(kKeyIndexLevelMap, indexLevelMap);
    store().Flush();
    // The city's trucks serve the call button.
    myFireCar = &city->GetListFireCar();
    UpdateButtonFirecarState();
  }
}

// HandleCamera and the rest of the camera input are in camera_input.cpp.

void GameManager::UpdateQuest() {}

void GameManager::OpenWatchAdOffer(int code, const std::string& valueReward) {
  (void)valueReward;  // the offer panel lays itself out with it once it exists
  typeReward = code;
  SetShown(boxConfirmWatchAd, true);
}

}  // namespace game
