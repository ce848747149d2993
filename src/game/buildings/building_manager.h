#pragma once
// A building on a city street. For now: its designer figures, its saved state and the income
// timer it hands to GameManager at load. The state machine, the fire and the label come with
// the building code.
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"

namespace engine {
class Object;
}

namespace game {

enum class BuildingState { clean = 0, burnt = 1, light = 2 };

class BuildingManager : public engine::Behaviour<BuildingManager> {
 public:
  BuildingState buildState = BuildingState::clean;
  int idBuilding = 0;  // unique over all cities: it keys the saved state
  std::string nameBuilding = "MAKET";
  int levelBuilding = 1;
  std::string profitBuilding = "100";  // per cycle per level
  float timeCooldown = 10;             // cycle at level 1 without a manager
  int idManager = -1;                  // roster index, -1 for none
  int levelManagerCanAuto = 2;
  engine::Object* meshShow = nullptr;
  engine::Object* pointShowEffect = nullptr;
  int indexRunProfit = -1;  // this building's record in GameManager::listRunProfit

  // Reads the saved state and appends the income record (once, at GameManager's creation).
  void CallLoad();
  void LoadData();

  std::string GetMoneyIncome(int levelInput) const;
  // Building income with the manager's share.
  std::string GetBuildingIncome() const;
  float GetTimeCooldow(int levelInput) const;
  bool GetEarnAuto() const;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::BuildingState> {
  static constexpr std::string_view names[] = {"clean", "burnt", "light"};
};
