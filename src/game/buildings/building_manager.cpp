#include "game/buildings/building_manager.h"

#include <algorithm>

#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"

namespace game {

namespace {
// The roster entry a building's idManager names, or nullptr for none or an index outside it.
const ManagerCharacter* ManagerOf(int idManager) {
  GameManager* gm = GameManager::instane;
  if (gm == nullptr || idManager < 0 || idManager >= static_cast<int>(gm->listManager.size()))
    return nullptr;
  return &gm->listManager[idManager];
}
}  // namespace

void BuildingManager::LoadData() {
  engine::SavedStore& store = world()->store();
  buildState = static_cast<BuildingState>(
      ReadIntInRange(store, KeyBuildingState(idBuilding), 0, 0, 2));
  levelBuilding = ReadIntInRange(store, KeyBuildingLevel(idBuilding), levelBuilding, 1, INT32_MAX);
  idManager = store.GetInt(KeyIDManager(idBuilding), idManager);
}

void BuildingManager::CallLoad() {
  LoadData();
  GameManager* gm = GameManager::instane;
  if (gm == nullptr) return;
  indexRunProfit = static_cast<int>(gm->listRunProfit.size());
  gm->listRunProfit.emplace_back(0.0f, GetTimeCooldow(levelBuilding), GetEarnAuto(),
                                 buildState == BuildingState::light, GetBuildingIncome(), meshShow,
                                 pointShowEffect);
}

std::string BuildingManager::GetMoneyIncome(int levelInput) const {
  return StringMath::NhanSoNguyen(profitBuilding, std::to_string(levelInput));
}

std::string BuildingManager::GetBuildingIncome() const {
  std::string income = GetMoneyIncome(levelBuilding);
  if (const ManagerCharacter* manager = ManagerOf(idManager))
    income = StringMath::CongSoNguyen(
        income, GameManager::instane->GetManagerMoneyIncome(manager->level, idManager));
  return income;
}

float BuildingManager::GetTimeCooldow(int levelInput) const {
  const float a = timeCooldown + static_cast<float>(levelInput - 1) / -5.0f;
  if (a < 1) return 1;
  const ManagerCharacter* manager = ManagerOf(idManager);
  const float b = manager ? 3.0f * static_cast<float>(manager->star) : 0.0f;
  return std::max(a - b, 1.0f);
}

bool BuildingManager::GetEarnAuto() const {
  const ManagerCharacter* manager = ManagerOf(idManager);
  return manager != nullptr && manager->level >= levelManagerCanAuto;
}

void BuildingManager::Reflect(engine::Reflector& r) {
  r.Field("buildState", buildState);
  r.Field("idBuilding", idBuilding);
  r.Field("nameBuilding", nameBuilding);
  r.Field("levelBuilding", levelBuilding);
  r.Money("profitBuilding", profitBuilding);
  r.Field("timeCooldown", timeCooldown);
  r.Field("idManager", idManager);
  r.Field("levelManagerCanAuto", levelManagerCanAuto);
  r.Field("meshShow", meshShow);
  r.Field("pointShowEffect", pointShowEffect);
  r.Field("indexRunProfit", indexRunProfit);
}

}  // namespace game
