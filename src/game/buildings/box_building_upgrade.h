#pragma once
// The building upgrade panel: level, income, cycle, manager slot and auto-earn of one building.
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

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
