#pragma once
// The shared watch-an-ad offer panel: it describes the offer that GameManager::typeReward
// names; confirming starts a rewarded video and closes the panel.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class BoxConfirmWatchAd : public engine::Behaviour<BoxConfirmWatchAd> {
 public:
  BoxConfirmWatchAd();

  engine::Image* iconReward = nullptr;
  engine::Text* textReward = nullptr;
  engine::Text* textDetail = nullptr;
  // Offer pictures (sprites).
  std::string typeLootBox, typeGold, typeDiamond, typeSpin, typeXIncome, typeGoldTruck, typeMoney;

  // Lays the panel out for the current offer code; valueReward is the amount some offers show.
  // An unknown code leaves the panel as it is.
  void CallStart(const std::string& valueReward);
  // Starts the rewarded video (if one is loaded) and closes the panel either way.
  void ButConfirm();
  void ButCloseBox();

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
