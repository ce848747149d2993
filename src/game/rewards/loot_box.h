#pragma once
// The loot-box shop panel and the view of one reward card. Designer data; dealing and
// applying come with the rewards code.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace game {

class BoxShopLootBox : public engine::Behaviour<BoxShopLootBox> {
 public:
  BoxShopLootBox();

  engine::Object* boxReward = nullptr;  // the card reveal overlay
  engine::Object* effectFreeBox = nullptr;
  engine::Object* effectBlueBox = nullptr;
  engine::Object* effectGoldBox = nullptr;
  engine::Object* containCard = nullptr;  // child 0 is the card template
  int costBlueBox = 1000;                 // gold
  int costGoldBox = 1000;                 // diamonds
  engine::Text* textCostBlue = nullptr;
  engine::Text* textCostGold = nullptr;

  // The current deal, from dealing to confirmation; not content.
  std::vector<int> listRewardManager;
  std::vector<int> listRewardLevel;
  std::string rewardMoney = "0";
  int rewardGold = 0;
  int rewardDiamond = 0;
  int rewardWheel = 0;

  void Reflect(engine::Reflector& r) override;
};

class CardReward : public engine::Behaviour<CardReward> {
 public:
  engine::Image* borderCard = nullptr;
  engine::Image* colorCard = nullptr;
  engine::Image* iconCard = nullptr;
  engine::Text* textValue = nullptr;
  // Frame sprites and tints by tier (the four manager classes).
  std::string borderNormal, borderRare, borderEpic, borderLegendary;
  engine::Color colorNormal = engine::Color::White();
  engine::Color colorRare = engine::Color::White();
  engine::Color colorEpic = engine::Color::White();
  engine::Color colorLegendary = engine::Color::White();
  // Pack sprites, A the smallest to D the largest.
  std::string moneyPackA, moneyPackB, moneyPackC, moneyPackD;
  std::string goldPackA, goldPackB, goldPackC, goldPackD;
  std::string diamondPackA, diamondPackB, diamondPackC, diamondPackD;
  std::string iconWheelSpin;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
