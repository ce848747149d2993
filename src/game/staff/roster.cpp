// The manager roster on GameManager: loading and writing through each manager's level, stars
// and ownership, its two money formulas, and the walks that push a changed manager into the
// buildings it runs.
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/buildings/building_manager.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/staff/manager_list.h"
#include "game/staff/staff_helpers.h"

namespace game {

namespace {

bool InRoster(const GameManager& gm, int index) {
  if (index >= 0 && index < static_cast<int>(gm.listManager.size())) return true;
  engine::Log::Error("no manager at roster position " + std::to_string(index));
  return false;
}

}  // namespace

// The saved level, stars and ownership; the authored values are the defaults, and a stored
// value out of range reads as the default with a warning.
void GameManager::LoadManager() {
  engine::SavedStore& s = store();
  for (int i = 0; i < static_cast<int>(listManager.size()); ++i) {
    ManagerCharacter& manager = listManager[i];
    manager.level = ReadIntInRange(s, KeyManagerLevel(i), manager.level, 1, INT32_MAX);
    manager.star = ReadIntInRange(s, KeyManagerStar(i), manager.star, 0, INT32_MAX);
    // Only 1 means owned: every other stored int reads as not owned.
    manager.unlocked = s.GetInt(KeyManagerUnlock(i), manager.unlocked ? 1 : 0) == 1;
  }
}

void GameManager::UpdateLevelManager(int indexManager) {
  if (!InRoster(*this, indexManager)) return;
  store().SetInt(KeyManagerLevel(indexManager), listManager[indexManager].level);
  store().Flush();
}

void GameManager::UpdateStarManager(int indexManager) {
  if (!InRoster(*this, indexManager)) return;
  store().SetInt(KeyManagerStar(indexManager), listManager[indexManager].star);
  store().Flush();
}

void GameManager::UpdateUnlockManager(int indexManager) {
  if (!InRoster(*this, indexManager)) return;
  store().SetInt(KeyManagerUnlock(indexManager), listManager[indexManager].unlocked ? 1 : 0);
  store().Flush();
}

std::string GameManager::GetManagerMoneyIncome(int levelInput, int indexManager) const {
  if (indexManager < 0 || indexManager >= static_cast<int>(listManager.size()) || levelInput <= 0) return "0";
  return StringMath::NhanSoNguyen(listManager[indexManager].income, std::to_string(levelInput));
}

std::string GameManager::GetManagerMoneyUpgrade(int levelInput, int indexManager) const {
  if (indexManager < 0 || indexManager >= static_cast<int>(listManager.size()) || levelInput <= 0) return "0";
  return StringMath::NhanSoNguyen(listManager[indexManager].upgrade, std::to_string(levelInput));
}

void GameManager::UpdateIncomeBuilding(int idManager) {
  if (idManager < 0) return;  // -1 is "no manager", not a manager
  VisitBuildings(*this, [&](BuildingManager& building) {
    if (building.idManager == idManager) building.UpdateLevelManager();
    return true;
  });
}

void GameManager::UpdateCooldownBuilding(int idManager) {
  if (idManager < 0) return;
  VisitBuildings(*this, [&](BuildingManager& building) {
    if (building.idManager == idManager) building.UpdateStarManager();
    return true;
  });
}

void GameManager::ButManagerList() {
  PlayOneShot(clipButtonTap);
  BoxManagerList* list = boxManagerList != nullptr ? boxManagerList->GetComponent<BoxManagerList>() : nullptr;
  if (list == nullptr) return;
  list->CallStart(nullptr, true, SkillManagement::Bakery_Management);
  SetShown(boxManagerList, true);
}

}  // namespace game
