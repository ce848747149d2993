// The staff roster (staff_roster.h): loading and writing through each manager's level, stars
// and ownership, its two money formulas, and the walks that push a changed manager into the
// buildings it runs; then GameManager's names for them, which content binds and the folders
// below call.
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/core/held_service.h"
#include "game/bignum/string_math.h"
#include "game/buildings/building_manager.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/staff/manager_list.h"
#include "game/staff/staff_helpers.h"
#include "game/staff/staff_roster.h"

namespace game {

// The panels and GameManager's forwarders fetch the roster here at each use instead of keeping a
// pointer to it.
StaffRoster& StaffRoster::Of(GameManager& game) { return HeldService<StaffRoster>(game); }

namespace {

// Guards the writers below, so a bad index is logged and neither reads past the list nor leaves a
// stray key in the save.
bool InRoster(const GameManager& gm, int index) {
  if (index >= 0 && index < static_cast<int>(gm.listManager.size())) return true;
  engine::Log::Error("no manager at roster position " + std::to_string(index));
  return false;
}

}  // namespace

// Content's own values serve as defaults for keys the save lacks. Keys are built from the roster
// position, so reordering the list in content would hand saved progress to other managers.
void StaffRoster::LoadManager() {
  engine::SavedStore& s = game_.store();
  for (int i = 0; i < static_cast<int>(game_.listManager.size()); ++i) {
    ManagerCharacter& manager = game_.listManager[i];
    // Levels start at 1 but stars at 0; a level of 0 would make GetManagerMoneyUpgrade answer "0".
    manager.level = ReadIntInRange(s, KeyManagerLevel(i), manager.level, 1, INT32_MAX);
    manager.star = ReadIntInRange(s, KeyManagerStar(i), manager.star, 0, INT32_MAX);
    // Only 1 means owned: every other stored int reads as not owned.
    manager.unlocked = s.GetInt(KeyManagerUnlock(i), manager.unlocked ? 1 : 0) == 1;
  }
}

// Saves what listManager already holds, so the caller changes the entry first. The flush follows
// at once instead of waiting for a later save.
void StaffRoster::UpdateLevelManager(int indexManager) {
  if (!InRoster(game_, indexManager)) return;
  game_.store().SetInt(KeyManagerLevel(indexManager), game_.listManager[indexManager].level);
  game_.store().Flush();
}

void StaffRoster::UpdateStarManager(int indexManager) {
  if (!InRoster(game_, indexManager)) return;
  game_.store().SetInt(KeyManagerStar(indexManager), game_.listManager[indexManager].star);
  game_.store().Flush();
}

// Writes 1 or 0, matching the test for exactly 1 in LoadManager.
void StaffRoster::UpdateUnlockManager(int indexManager) {
  if (!InRoster(game_, indexManager)) return;
  game_.store().SetInt(KeyManagerUnlock(indexManager), game_.listManager[indexManager].unlocked ? 1 : 0);
  game_.store().Flush();
}

std::string StaffRoster::GetManagerMoneyIncome(int levelInput, int indexManager) const {
  return game_.GetManagerMoneyIncome(levelInput, indexManager);
}

// Works on the upgrade figure and the level as text and returns text, as the money values here do.
// A bad index or a level of zero or less gives "0" without a log entry, unlike the writers.
std::string StaffRoster::GetManagerMoneyUpgrade(int levelInput, int indexManager) const {
  const auto& roster = game_.listManager;
  if (indexManager < 0 || indexManager >= static_cast<int>(roster.size()) || levelInput <= 0) return "0";
  return StringMath::NhanSoNguyen(roster[indexManager].upgrade, std::to_string(levelInput));
}

// The visitor returns true each time, so the walk goes on past the first match and reaches other
// cities too.
void StaffRoster::UpdateIncomeBuilding(int idManager) {
  if (idManager < 0) return;  // -1 is "no manager", not a manager
  VisitBuildings(game_, [&](BuildingManager& building) {
    if (building.idManager == idManager) building.UpdateLevelManager();
    return true;
  });
}

void StaffRoster::UpdateCooldownBuilding(int idManager) {
  // Buildings without a manager hold -1 as well, so letting it through would update each of them.
  if (idManager < 0) return;
  VisitBuildings(game_, [&](BuildingManager& building) {
    if (building.idManager == idManager) building.UpdateStarManager();
    return true;
  });
}

void StaffRoster::ButManagerList() {
  game_.PlayOneShot(game_.clipButtonTap);
  engine::Object* box = game_.boxManagerList;
  BoxManagerList* list = box != nullptr ? box->GetComponent<BoxManagerList>() : nullptr;
  if (list == nullptr) return;
  // No opener means browse mode, where a click opens the card. The skill is a filler: showAll is
  // true, so it filters nothing.
  list->CallStart(nullptr, true, SkillManagement::Bakery_Management);
  SetShown(box, true);
}

// ---- GameManager's names, which content binds and the folders below call ----

void GameManager::LoadManager() { StaffRoster::Of(*this).LoadManager(); }
// Saves the level but does not touch the buildings; UpdateIncomeBuilding is the separate step that
// pushes it to them.
void GameManager::UpdateLevelManager(int indexManager) { StaffRoster::Of(*this).UpdateLevelManager(indexManager); }
void GameManager::UpdateUnlockManager(int indexManager) { StaffRoster::Of(*this).UpdateUnlockManager(indexManager); }
void GameManager::UpdateIncomeBuilding(int idManager) { StaffRoster::Of(*this).UpdateIncomeBuilding(idManager); }
void GameManager::ButManagerList() { StaffRoster::Of(*this).ButManagerList(); }

}  // namespace game
