#pragma once
// The loot-box shop panel and the view of one reward card.
//
// Opening a box deals one to three cards face up (managers, money, gold, diamonds, wheel
// spins); the confirm button applies the whole deal at once. The free box and the two free
// packs go through the watch-ad offer; the blue box costs gold, the gold box diamonds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "game/core/manager.h"

namespace game {

class GameManager;

class BoxShopLootBox : public engine::Behaviour<BoxShopLootBox> {
 public:
  BoxShopLootBox();

  engine::Object* boxReward = nullptr;  // the card reveal overlay
  engine::Object* effectFreeBox = nullptr;
  engine::Object* effectBlueBox = nullptr;
  engine::Object* effectGoldBox = nullptr;
  engine::Object* containCard = nullptr;  // child 0 is the card template and the first card
  int costBlueBox = 1000;                 // gold
  int costGoldBox = 1000;                 // diamonds
  engine::Text* textCostBlue = nullptr;
  engine::Text* textCostGold = nullptr;

  // The current deal, from dealing to confirmation; not content. listRewardManager holds
  // roster indices, listRewardLevel the levels each of those cards grants (0: it unlocks).
  std::vector<int> listRewardManager;
  std::vector<int> listRewardLevel;
  std::string rewardMoney = "0";
  int rewardGold = 0;
  int rewardDiamond = 0;
  int rewardWheel = 0;
  // A deal is on the table and not yet applied. Confirming applies a deal once: the deal
  // fields stay for display, but a second confirmation must not pay them again.
  bool dealPending = false;

  void Start() override;

  void ButFreeBox();
  void ButBlueBox();
  void ButGoldBox();
  void ButFreeGoldPack();
  void ButFreeDiamondPack();
  void ButNormalGoldPack();
  void ButBigGoldPack();
  void ButNormalDiamondPack();
  void ButBigDiamondPack();
  // Deals a box: 0 free (after its advertisement), 1 blue, 2 gold. Public: the watch-ad
  // routing deals the free box when the video has been watched.
  void SetRewardCard(int typeBox);
  void ButConfirmCard();
  void ButCloseBox();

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

  // The tier shown last; not content (the dump reads it).
  ClassManager tier = ClassManager::Normal;
  // When a quest's card is put away (world time; 0: it stays), and the name it takes then.
  // Put away, not destroyed: the next claim shows it again instead of copying the template;
  // it goes back to the template's name, so a state dump lists it as before (not at all).
  double hideAt = 0;
  std::string spareName;
  void Update() override;

  // The frame and tint of a tier.
  void SetTier(ClassManager tierInput);
  // Picture, value line and tier in one go.
  void Show(const std::string& icon, const std::string& value, ClassManager tierInput);
  // Pack sprites by letter: tier Normal is pack A, ..., Legendary pack D.
  const std::string& MoneyPack(ClassManager tierInput) const;
  const std::string& GoldPack(ClassManager tierInput) const;
  const std::string& DiamondPack(ClassManager tierInput) const;

  void Reflect(engine::Reflector& r) override;
};

// The free box's reward once its advertisement has been watched: the game's shop panel deals
// box 0. For the watch-ad routing; logged when the scene has no shop.
void DealFreeLootBox(GameManager& game);

// The tier of a gold or diamond amount against its reference size m: above round(0.75 m)
// Legendary, above round(0.5 m) Epic, above round(0.25 m) Rare, else Normal. Shared by the
// loot box, the wheel and the quest reward card.
ClassManager AmountTier(int64_t value, int reference);

// Thousands grouped, no decimals: 1000 -> "1,000".
std::string FormatThousands(int64_t value);

// ---- what a reward does to the game, shared by the loot box and the wheel ----
// Each writes through at once, as the rest of the game does.
namespace reward_apply {
// A manager card: unlocks a locked manager, or adds levels to an owned one (its buildings
// take up the new income, and UpgradeManager quests count once). Returns false for an index
// outside the roster (logged).
bool Manager(GameManager& gm, int indexManager, int levels);
// Money, gold and diamonds into the wallet with their quest progress; zero does nothing.
void Money(GameManager& gm, const std::string& amount);
void Gold(GameManager& gm, int64_t amount);
void Diamond(GameManager& gm, int64_t amount);
}  // namespace reward_apply

}  // namespace game
