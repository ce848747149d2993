#pragma once
// The building upgrade panel: level, income, cycle, manager slot and auto-earn of one
// building at a time, opened from the building's label.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class BuildingManager;

class BoxBuildingUpgrade : public engine::Behaviour<BoxBuildingUpgrade> {
 public:
  BoxBuildingUpgrade();

  engine::Text* textName = nullptr;
  engine::Text* textLevel = nullptr;
  engine::Text* textIncome = nullptr;
  engine::Text* textTime = nullptr;
  engine::Text* textLvManager = nullptr;
  engine::Object* butManagerEmpty = nullptr;
  engine::Object* butManagerFull = nullptr;
  engine::Object* butAutoEarn = nullptr;
  engine::Object* iconAutoEarn = nullptr;
  engine::Text* textCostUpgrade = nullptr;
  engine::Text* textCostAutoEarn = nullptr;
  engine::Image* iconBuilding = nullptr;
  engine::Image* iconManager = nullptr;
  BuildingManager* myBuilding = nullptr;  // set by CallStart, not by content

  void CallStart(BuildingManager* buildingInput);
  void ButUpgrade();
  void ButAutoEarn();
  void ButAddManager();
  void ButUpdateManager();
  void ButCloseBox();
  // Assigns (a roster index) or clears (-1) the building's manager and refreshes.
  void UpdateManager(int newIdManager);
  void UpdateStar();

  void Reflect(engine::Reflector& r) override;

 private:
  void ShowManagerSlot();
  void ShowFigures();
};

// The cycle length as the panel shows it: whole seconds, halves to the even neighbour.
std::string CycleText(float seconds);

}  // namespace game
