#pragma once
// The floating label of a building: its state sub-panels, texts, bars and action buttons.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class BuildingManager;

class TitleBuilding : public engine::Behaviour<TitleBuilding> {
 public:
  TitleBuilding();

  BuildingManager* myBuilding = nullptr;
  engine::Object* stateButton = nullptr;
  engine::Object* butFire = nullptr;
  engine::Object* butUpgrade = nullptr;
  engine::Object* butEarn = nullptr;
  engine::Object* fireState = nullptr;
  engine::Object* upgradeState = nullptr;
  engine::Object* earnState = nullptr;
  engine::Text* textState = nullptr;
  engine::Text* burnMoney = nullptr;
  engine::Text* earMoney = nullptr;
  engine::Text* numFireman = nullptr;
  engine::Image* processFire = nullptr;
  engine::Image* processEarn = nullptr;
  engine::Image* processEarnSpeed = nullptr;
  engine::Image* iconManager = nullptr;
  std::string iconNoManager;  // sprite
  // Taken on the first frame (the building's pointTitle and the label's own rectangle).
  engine::Object* pointTarget = nullptr;
  engine::RectTransform* myRect = nullptr;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
