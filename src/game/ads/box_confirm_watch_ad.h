#pragma once
// The shared watch-an-ad offer panel. Designer data; the offers and their rewards come with
// the ads code.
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

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
