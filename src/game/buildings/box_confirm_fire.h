#pragma once
// Confirmation panel: a building's picture, name and a price; confirming pays the price and
// dispatches a truck. The confirm button is interactable only while the price is affordable.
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

  void ShowBox(const std::string& iconBuild, const std::string& nameBuild, const std::string& costBuild);
  // Turns the confirm button on once the wallet covers the price, checking again each second
  // while it does not.
  void RecheckMoney();
  void ButCloseBox();
  void ButConfirm();

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
