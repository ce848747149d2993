#pragma once
// Confirmation panel: a building's picture, name and a price; confirming pays and dispatches.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class BoxConfirmFire : public engine::Behaviour<BoxConfirmFire> {
 public:
  BoxConfirmFire();

  engine::Image* iconBuilding = nullptr;
  engine::Text* textName = nullptr;
  engine::Text* textCost = nullptr;
  engine::Button* butConfirm = nullptr;
  std::string costFireFight = "0";  // money string

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
