#pragma once
// The floating label of a building: it follows the building on screen, lays itself out for
// the building's state and carries the player's actions on it (set on fire, collect a cycle,
// open the upgrade panel, open the crew upgrade panel, step the state).
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class BuildingManager;
enum class BuildingState;

class TitleBuilding : public engine::Behaviour<TitleBuilding> {
 public:
  TitleBuilding();

  BuildingManager* myBuilding = nullptr;
  engine::Object* stateButton = nullptr;
  engine::Object* butFire = nullptr;
  engine::Object* butUpgrade = nullptr;  // every state hides it
  engine::Object* butEarn = nullptr;
  engine::Object* fireState = nullptr;
  engine::Object* upgradeState = nullptr;  // every state hides it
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

  void SetTitleState(BuildingState newState);
  void ButFire();
  void ButEarn();
  void ButUpgrade();
  void ButBurnState();
  void ButChangeState();

  void Start() override;
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void Place();
};

}  // namespace game
