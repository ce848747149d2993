// The loot-box shop on the default content: prices, what each box may deal, and what the
// confirmation does to the wallet, the roster and the quests.
#include "game/rewards/loot_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/bignum/string_math.h"
#include "game/buildings/building_manager.h"
#include "game/dump.h"
#include "game/core/run_time_profit.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/rewards.h"
#include "rewards/default_game.h"

namespace rewards_test {
namespace {

using game::BoxShopLootBox;
using game::CardReward;
using game::ClassManager;
using game::StringMath;
using game::TypeQuest;

class LootBox : public DefaultGame {
 protected:
  void SetUp() override {
    DefaultGame::SetUp();
    ASSERT_NE(gm->boxShopLootBox, nullptr);
    shop = gm->boxShopLootBox->GetComponent<BoxShopLootBox>();
    ASSERT_NE(shop, nullptr);
    game::Rewards::Of(*gm).ButShopLootBox();
    Frame();  // the panel's first frame
  }

  // The cards of the deal on the table, in dealing order.
  std::vector<CardReward*> Cards() const {
    std::vector<CardReward*> cards;
    for (int i = 0; i < shop->containCard->ChildCount(); ++i) {
      engine::Object* child = shop->containCard->Child(i);
      // Destroyed cards remain children until the frame ends, so after a second deal in the same
      // frame the old ones are still in the list. Dying and hidden children are left out;
      // otherwise cards of an earlier deal would be counted with the current one.
      if (!child->isDying() && child->activeSelf()) cards.push_back(child->GetComponent<CardReward>());
    }
    return cards;
  }

  // Borrowed from the loaded scene, so the test neither deletes it nor keeps it beyond the world.
  BoxShopLootBox* shop = nullptr;
};

TEST_F(LootBox, ShopButtonOpensThePanelAndShowsPricesGrouped) {
  EXPECT_TRUE(gm->boxShopLootBox->activeSelf());
  EXPECT_EQ(shop->textCostBlue->text, game::FormatThousands(shop->costBlueBox));
  EXPECT_EQ(shop->textCostGold->text, game::FormatThousands(shop->costGoldBox));
  // Nothing in this body has pressed a button yet, so the tap must come from the opening in SetUp.
  // The history is searched, not compared whole, because other clips may have played as well.
  const auto clips = world.audio().ClipsPlayed();
  EXPECT_NE(std::find(clips.begin(), clips.end(), gm->clipButtonTap), clips.end());

  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1000, "-1,000"}};
  // Digits are grouped in threes from the right and the minus sign is not counted as a digit: 999
  // gets no comma, while -1000 becomes "-1,000" and not "-,1000".
  for (const auto& [value, text] : cases) EXPECT_EQ(game::FormatThousands(value), text) << value;

  shop->ButCloseBox();
  EXPECT_FALSE(gm->boxShopLootBox->activeSelf());
}

// A box opens when the wallet covers its price, an exact balance included; otherwise
// nothing at all happens.
TEST_F(LootBox, PaidBoxesOpenOnlyWhenTheWalletCoversThePrice) {
  // The field left is the balance expected afterwards. For a box that stays shut it equals wallet.
  struct Case {
    int typeBox;
    std::string wallet;
    bool opens;
    std::string left;
  };
  // Prices are fixed here so that the cases do not depend on the content: 12345 less 1000 leaves
  // 11345, and 999 falls one short.
  shop->costBlueBox = 1000;
  shop->costGoldBox = 1000;
  const Case cases[] = {
      {1, "1000", true, "0"}, {1, "999", false, "999"}, {1, "12345", true, "11345"},
      {2, "1000", true, "0"}, {2, "0", false, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.typeBox) + " with " + c.wallet);
    // The flag must be cleared before the confirmation. A deal left pending from the previous case
    // would be paid out here, after the store was emptied, and the saved totals could then break
    // the "absent" check below.
    shop->dealPending = false;
    shop->ButConfirmCard();  // clears the table without paying
    // A reference, so that the check after the button reads the live balance and not a copy taken
    // before it.
    std::string& wallet = c.typeBox == 1 ? gm->totalGold : gm->totalDiamond;
    wallet = c.wallet;
    if (c.typeBox == 1)
      shop->ButBlueBox();
    else
      shop->ButGoldBox();
    EXPECT_EQ(wallet, c.left);
    // The default "absent" separates a key that was never written from a stored value. A refused
    // purchase must not save at all, not even the unchanged balance.
    EXPECT_EQ(store.GetString(c.typeBox == 1 ? game::kKeyTotalGold : game::kKeyTotalDiamond, "absent"),
              c.opens ? c.left : "absent");
    EXPECT_EQ(shop->boxReward->activeSelf(), c.opens);
    EXPECT_EQ((c.typeBox == 1 ? shop->effectBlueBox : shop->effectGoldBox)->activeSelf(), c.opens);
    // Without this the "0" saved by the first case would still be there in the second, which
    // expects no saved gold.
    store.DeleteAll();
  }
}

// With a price of -5 a plain comparison would find 100 sufficient, and the subtraction would raise
// the wallet to 105. The test demands that a negative price changes nothing and opens nothing.
TEST_F(LootBox, ABrokenPriceKeepsTheBoxShut) {
  shop->costBlueBox = -5;
  gm->totalGold = "100";
  shop->ButBlueBox();
  EXPECT_EQ(gm->totalGold, "100");
  EXPECT_FALSE(shop->boxReward->activeSelf());
}

// What each box may deal, over many deals with the default reward sizes at crew level 1.
TEST_F(LootBox, EveryDealStaysWithinItsBoxLimits) {
  struct Limits {
    int typeBox;
    int minCards, maxCards;
    int goldMax, diamondMax, levelMax, wheelMax;
    std::set<int> moneyFactors;
    std::set<ClassManager> classes;
  };
  const Limits boxes[] = {
      {0, 1, 2, 10, 4, 2, 1, {10, 20}, {ClassManager::Normal}},
      {1, 1, 3, 50, 20, 10, 5, {20, 50}, {ClassManager::Normal, ClassManager::Rare, ClassManager::Epic}},
      {2, 2, 3, 100, 40, 20, 10, {50, 100}, {ClassManager::Rare, ClassManager::Legendary}},
  };
  // Some managers owned, so both "NEW" and level cards turn up.
  for (size_t i = 0; i < gm->listManager.size(); i += 2) gm->listManager[i].unlocked = true;
  const std::string income = "1000";
  ASSERT_EQ(gm->levelFireman, 1);
  // The game's default reward sizes, whatever the content tunes them to: the limits below are
  // the box rules' own.
  gm->maxGoldReward = 100;
  gm->maxDiamondReward = 40;
  gm->maxUpgradeReward = 20;
  gm->maxWheelReward = 10;

  for (const Limits& box : boxes) {
    std::set<int> cardCounts, gold, levels, wheels;
    std::set<int> factorsSeen;
    for (int deal = 0; deal < 300; ++deal) {
      SCOPED_TRACE("box " + std::to_string(box.typeBox) + " deal " + std::to_string(deal));
      SetIncome(income);  // the buildings' frames keep their own records
      shop->SetRewardCard(box.typeBox);
      const std::vector<CardReward*> cards = Cards();
      ASSERT_GE(static_cast<int>(cards.size()), box.minCards);
      ASSERT_LE(static_cast<int>(cards.size()), box.maxCards);
      cardCounts.insert(static_cast<int>(cards.size()));

      size_t managerCard = 0;
      int goldSum = 0, diamondSum = 0, wheelSum = 0;
      for (CardReward* card : cards) {
        const std::string& icon = card->iconCard->sprite;
        const std::string& text = card->textValue->text;
        EXPECT_EQ(card->borderCard->sprite, card->tier == ClassManager::Normal ? card->borderNormal
                                            : card->tier == ClassManager::Rare ? card->borderRare
                                            : card->tier == ClassManager::Epic ? card->borderEpic
                                                                               : card->borderLegendary);
        if (icon.starts_with("ManagerFull")) {
          ASSERT_LT(managerCard, shop->listRewardManager.size());
          const int index = shop->listRewardManager[managerCard];
          const int granted = shop->listRewardLevel[managerCard++];
          const game::ManagerCharacter& m = gm->listManager.at(index);
          EXPECT_EQ(icon, m.iconFull);
          EXPECT_EQ(card->tier, m.classType);
          EXPECT_TRUE(box.classes.count(m.classType)) << "manager " << index;
          if (m.unlocked) {
            EXPECT_GE(granted, 1);
            EXPECT_LE(granted, box.levelMax);
            EXPECT_EQ(text, "+" + std::to_string(granted) + (granted == 1 ? " level" : " levels"));
            levels.insert(granted);
          } else {
            EXPECT_EQ(granted, 0);
            EXPECT_EQ(text, "NEW");
          }
        } else if (icon.starts_with("MoneyPack")) {
          const int letter = icon.back() - 'A';
          const int factor = std::vector<int>{10, 20, 50, 100}.at(letter);
          EXPECT_TRUE(box.moneyFactors.count(factor)) << icon;
          EXPECT_EQ(static_cast<int>(card->tier), letter);
          factorsSeen.insert(factor);
          EXPECT_TRUE(text.starts_with("+$")) << text;  // the amounts: PinnedDealsOfTheSeed
        } else if (icon.starts_with("GoldPack") || icon.starts_with("DiamondPack")) {
          const bool isGold = icon.starts_with("GoldPack");
          const int v = std::stoi(text.substr(1));
          EXPECT_GE(v, 1);
          EXPECT_LE(v, isGold ? box.goldMax : box.diamondMax);
          const int cap = isGold ? 100 : 40;
          EXPECT_EQ(card->tier, game::AmountTier(v, cap));
          EXPECT_EQ(static_cast<int>(card->tier), icon.back() - 'A');
          if (box.typeBox == 0) {
            EXPECT_EQ(card->tier, ClassManager::Normal);
          }
          (isGold ? goldSum : diamondSum) += v;
          if (isGold) gold.insert(v);
        } else {
          EXPECT_EQ(icon, card->iconWheelSpin);
          EXPECT_EQ(card->tier, ClassManager::Rare);
          const int v = std::stoi(text.substr(1));
          EXPECT_GE(v, 1);
          EXPECT_LE(v, box.wheelMax);
          wheelSum += v;
          wheels.insert(v);
        }
      }
      EXPECT_EQ(managerCard, shop->listRewardManager.size());
      EXPECT_EQ(shop->rewardGold, goldSum);
      EXPECT_EQ(shop->rewardDiamond, diamondSum);
      EXPECT_EQ(shop->rewardWheel, wheelSum);
      shop->dealPending = false;  // dealt again without paying it out
      Frame();                    // the last deal's extra cards go at the frame's end
    }
    // The draws reach the ends of their ranges.
    EXPECT_EQ(cardCounts.size(), static_cast<size_t>(box.maxCards - box.minCards + 1));
    EXPECT_EQ(factorsSeen, box.moneyFactors);
    EXPECT_EQ(*levels.rbegin(), box.levelMax);
    EXPECT_EQ(*wheels.rbegin(), box.wheelMax);
    EXPECT_EQ(*wheels.begin(), 1);
  }
}

TEST_F(LootBox, AmountTiersFollowTheRoundedQuarters) {
  // The value is compared with a quarter, a half and three quarters of the reference, and must
  // exceed a mark to pass it: 25 of 100 is still Normal, 26 is Rare. For a reference of 2 the
  // marks are 0, 1 and 2, so 1 passes only the first and is Rare, 2 is Epic and 3 is Legendary.
  const std::tuple<int64_t, int, ClassManager> cases[] = {
      {80, 100, ClassManager::Legendary},
      {76, 100, ClassManager::Legendary},
      {75, 100, ClassManager::Epic},
      {51, 100, ClassManager::Epic},
      {50, 100, ClassManager::Rare},
      {26, 100, ClassManager::Rare},
      {25, 100, ClassManager::Normal},
      {1, 100, ClassManager::Normal},
      // 0.25 × 2 = 0.5 rounds to the even 0, 0.75 × 2 = 1.5 to 2.
      {1, 2, ClassManager::Rare},
      {2, 2, ClassManager::Epic},
      {3, 2, ClassManager::Legendary},
  };
  for (const auto& [value, reference, tier] : cases)
    EXPECT_EQ(game::AmountTier(value, reference), tier) << value << " of " << reference;
}

// The same locked manager twice in one deal: the first card unlocks, the second adds its 0
// levels to the now owned manager and counts once as a manager upgrade.
TEST_F(LootBox, ConfirmReadsTheLockStateCardByCard) {
  const int locked = FirstOfClass(ClassManager::Normal);
  ASSERT_GE(locked, 0);
  ASSERT_FALSE(gm->listManager[locked].unlocked);
  const int startLevel = gm->listManager[locked].level;
  // Four quests tell the counting rules apart: one for any manager (-1) that is already complete,
  // one for this manager, one for its neighbour and one of another kind.
  SetQuests({Quest(TypeQuest::UpgradeManager, -1, 1, 1), Quest(TypeQuest::UpgradeManager, locked, 5),
             Quest(TypeQuest::UpgradeManager, locked + 1, 5), Quest(TypeQuest::CollectGold, -1, 5)});
  shop->listRewardManager = {locked, locked};
  shop->listRewardLevel = {0, 0};
  // A deal written by hand has to be marked pending, otherwise the confirmation would only close
  // the table.
  shop->dealPending = true;
  shop->ButConfirmCard();

  EXPECT_TRUE(gm->listManager[locked].unlocked);
  EXPECT_EQ(gm->listManager[locked].level, startLevel);
  EXPECT_EQ(store.GetInt(game::KeyManagerUnlock(locked), 0), 1);
  // Past its target the first quest keeps counting; one for another manager does not.
  EXPECT_EQ(city->listQuest[0].currentValue, 2);
  EXPECT_EQ(city->listQuest[1].currentValue, 1);
  EXPECT_EQ(city->listQuest[2].currentValue, 0);
  EXPECT_EQ(city->listQuest[3].currentValue, 0);
  EXPECT_EQ(store.GetString(game::KeyQuestCurrent(city->object()->name(), 0), ""), "2");
}

// Levels from a card reach the building the manager runs at once.
TEST_F(LootBox, LevelsReachTheManagersBuilding) {
  const int index = FirstOfClass(ClassManager::Rare);
  ASSERT_GE(index, 0);
  game::ManagerCharacter& manager = gm->listManager[index];
  // The manager must be owned beforehand, or the card would unlock it instead of adding its 3
  // levels.
  manager.unlocked = true;
  game::BuildingManager* building = city->levelBuildings.at(0);
  building->idManager = index;
  ASSERT_NE(building->Record(), nullptr);
  shop->listRewardManager = {index};
  shop->listRewardLevel = {3};
  const int before = manager.level;
  shop->dealPending = true;
  shop->ButConfirmCard();

  EXPECT_EQ(manager.level, before + 3);
  EXPECT_EQ(store.GetInt(game::KeyManagerLevel(index), -1), before + 3);
  // No frame runs between the confirmation and this check, so the building's record must have been
  // refreshed by the confirmation itself.
  EXPECT_EQ(building->Record()->profit, building->GetBuildingIncome());
  // The sum is worked out here independently: the building's own income at its level plus the
  // manager's income times the new level.
  EXPECT_EQ(building->Record()->profit,
            StringMath::CongSoNguyen(building->GetMoneyIncome(building->levelBuilding),
                                     StringMath::NhanSoNguyen(manager.income, std::to_string(before + 3))));
}

TEST_F(LootBox, ConfirmPaysTheWalletAndCountsCollectingQuestsBelowTarget) {
  gm->totalMoney = "5";
  gm->totalGold = "7";
  gm->totalDiamond = "0";
  gm->totalWheel = 2;
  // The money target lies above the 900 million cap, so the quest cannot finish and its final
  // value shows the cap itself.
  SetQuests({Quest(TypeQuest::CollectMoney, -1, 2000000000), Quest(TypeQuest::CollectMoney, 4, 10, 10),
             Quest(TypeQuest::CollectGold, 3, 100, 99), Quest(TypeQuest::CollectGold, -1, 50, 50),
             Quest(TypeQuest::CollectDiamond, -1, 10)});
  shop->SetRewardCard(0);           // shows the overlay and an effect ...
  shop->listRewardManager.clear();  // ... then the deal is set by hand
  shop->listRewardLevel.clear();
  shop->rewardMoney = "1234567890123";
  shop->rewardGold = 30;
  shop->rewardDiamond = 12;
  shop->rewardWheel = 3;
  shop->ButConfirmCard();

  EXPECT_EQ(gm->totalMoney, "1234567890128");
  EXPECT_EQ(store.GetString(game::kKeyTotalMoney, ""), "1234567890128");
  EXPECT_EQ(gm->totalGold, "37");
  EXPECT_EQ(gm->totalDiamond, "12");
  EXPECT_EQ(gm->totalWheel, 5);
  EXPECT_EQ(store.GetInt(game::kKeyTotalWheel, 0), 5);
  // Money counts at most 900 million; finished collecting quests take nothing; the id of a
  // collecting quest does not matter.
  EXPECT_EQ(city->listQuest[0].currentValue, 900000000);
  EXPECT_EQ(city->listQuest[1].currentValue, 10);
  // 99 plus 30 gives 129: a quest still below its target takes the whole amount, and the surplus
  // is not cut off at 100.
  EXPECT_EQ(city->listQuest[2].currentValue, 129);
  EXPECT_EQ(city->listQuest[3].currentValue, 50);
  EXPECT_EQ(city->listQuest[4].currentValue, 12);
  EXPECT_FALSE(shop->boxReward->activeSelf());
  EXPECT_FALSE(shop->effectFreeBox->activeSelf());
  EXPECT_TRUE(gm->boxShopLootBox->activeSelf());  // the shop stays open

  // The deal stays on show in its fields but is not paid a second time.
  shop->ButConfirmCard();
  EXPECT_EQ(gm->totalMoney, "1234567890128");
  EXPECT_EQ(gm->totalWheel, 5);
  EXPECT_EQ(shop->rewardMoney, "1234567890123");
}

// The old deal has to be paid before the new one overwrites its fields. Exactly 9 gold in the
// wallet shows that the hand-set deal was paid and that the blue box's own cards were not.
TEST_F(LootBox, ANewDealFirstPaysOneStillOnTheTable) {
  gm->totalGold = "0";
  shop->SetRewardCard(0);
  shop->listRewardManager.clear();
  shop->listRewardLevel.clear();
  shop->rewardMoney = "0";
  shop->rewardGold = 9;
  shop->rewardDiamond = 0;
  shop->rewardWheel = 0;
  shop->SetRewardCard(1);
  EXPECT_EQ(gm->totalGold, "9");
  EXPECT_TRUE(shop->dealPending);
  EXPECT_TRUE(shop->boxReward->activeSelf());
}

// The first deals of the default content on the fixture's seed, card by card, and what each
// would pay: a change in the deal rules, the draws they make, the money cards' compounding or
// the card texts shows here as a different table.
TEST_F(LootBox, PinnedDealsOfTheSeed) {
  struct Card {
    const char* icon;
    const char* text;
  };
  struct Deal {
    int typeBox;
    std::vector<Card> cards;
    const char* money;
    int gold, diamond, wheel;
  };
  const Deal deals[] = {
      {0, {{"ManagerFull4", "+1 level"}}, "0", 0, 0, 0},
      {1, {{"ManagerFull16", "+2 levels"}}, "0", 0, 0, 0},
      {2, {{"DiamondPackA", "+10"}, {"GoldPackC", "+54"}}, "0", 54, 10, 0},
      {0, {{"ManagerFull1", "NEW"}, {"ManagerFull0", "+1 level"}}, "0", 0, 0, 0},
      {1, {{"ManagerFull3", "NEW"}, {"IconWheelSpin", "+1 spin"}}, "0", 0, 0, 1},
      {2, {{"MoneyPackD", "+$100.0K"}, {"DiamondPackA", "+8"}}, "100000", 0, 8, 0},
      {0, {{"ManagerFull3", "NEW"}, {"GoldPackA", "+6"}}, "0", 6, 0, 0},
      {1, {{"MoneyPackB", "+$20.0K"}}, "20000", 0, 0, 0},
      {2, {{"ManagerFull19", "NEW"}, {"IconWheelSpin", "+1 spin"}}, "0", 0, 0, 1},
      {0, {{"GoldPackA", "+10"}}, "0", 10, 0, 0},
      {1, {{"DiamondPackA", "+7"}, {"MoneyPackC", "+$50.0K"}, {"IconWheelSpin", "+5 spins"}}, "50000", 0, 7, 5},
      {2, {{"GoldPackB", "+36"}, {"IconWheelSpin", "+3 spins"}}, "0", 36, 0, 3},
  };
  for (size_t i = 0; i < gm->listManager.size(); i += 2) gm->listManager[i].unlocked = true;
  // The rule's default reward sizes, whatever the content tunes them to.
  gm->maxGoldReward = 100;
  gm->maxDiamondReward = 40;
  gm->maxUpgradeReward = 20;
  gm->maxWheelReward = 10;
  int n = 0;
  for (const Deal& deal : deals) {
    SCOPED_TRACE("deal " + std::to_string(n++));
    SetIncome("1000");
    shop->SetRewardCard(deal.typeBox);
    const std::vector<CardReward*> cards = Cards();
    ASSERT_EQ(cards.size(), deal.cards.size());
    for (size_t c = 0; c < cards.size(); ++c) {
      EXPECT_EQ(cards[c]->iconCard->sprite, deal.cards[c].icon) << "card " << c;
      EXPECT_EQ(cards[c]->textValue->text, deal.cards[c].text) << "card " << c;
    }
    EXPECT_EQ(shop->rewardMoney, deal.money);
    EXPECT_EQ(shop->rewardGold, deal.gold);
    EXPECT_EQ(shop->rewardDiamond, deal.diamond);
    EXPECT_EQ(shop->rewardWheel, deal.wheel);
    shop->dealPending = false;
    Frame();
  }
}

// Two money cards of one free box at money tier 0 pay ten and a hundred cycles of income.
TEST_F(LootBox, MoneyCardsCompoundWithinADeal) {
  SetIncome("37");
  bool seen = false;
  for (int deal = 0; deal < 400 && !seen; ++deal) {
    shop->SetRewardCard(0);
    const auto cards = Cards();
    if (cards.size() == 2 && cards[0]->iconCard->sprite == "MoneyPackA" &&
        cards[1]->iconCard->sprite == "MoneyPackA") {
      seen = true;
      EXPECT_EQ(cards[0]->textValue->text, "+$370");
      EXPECT_EQ(cards[1]->textValue->text, "+$3.7K");
      EXPECT_EQ(shop->rewardMoney, "4070");
      const std::string before = gm->totalMoney;
      shop->ButConfirmCard();
      EXPECT_EQ(gm->totalMoney, StringMath::CongSoNguyen(before, "4070"));  // 370 + 3700
    }
    shop->dealPending = false;
    Frame();
  }
  EXPECT_TRUE(seen) << "no free box dealt two money cards at tier 0";
}

TEST_F(LootBox, FreeOffersGoThroughTheWatchAdPanel) {
  const std::pair<void (BoxShopLootBox::*)(), int> offers[] = {{&BoxShopLootBox::ButFreeBox, 0},
                                                               {&BoxShopLootBox::ButFreeGoldPack, 1},
                                                               {&BoxShopLootBox::ButFreeDiamondPack, 2}};
  for (const auto& [button, code] : offers) {
    gm->boxConfirmWatchAd->SetActive(false);
    gm->typeReward = -1;
    // Called through a local: GCC 12's -fsanitize=vptr checks the wrong address when a member
    // function pointer is called on a pointer member of the fixture's base class.
    BoxShopLootBox& box = *shop;
    (box.*button)();
    EXPECT_EQ(gm->typeReward, code);
    EXPECT_TRUE(gm->boxConfirmWatchAd->activeSelf());
    EXPECT_FALSE(shop->boxReward->activeSelf());
    EXPECT_EQ(gm->totalGold, "0");
    EXPECT_EQ(gm->totalDiamond, "0");
  }
  // The advertisement's reward deals the free box.
  game::DealFreeLootBox(*gm);
  EXPECT_TRUE(shop->effectFreeBox->activeSelf());
  EXPECT_TRUE(shop->boxReward->activeSelf());
}

TEST_F(LootBox, StorePacksAddTheirFixedAmountsSilently) {
  // Opening the shop in SetUp has already played a tap, which would spoil the check for silence.
  world.audio().ClearHistory();
  shop->ButNormalGoldPack();
  shop->ButBigGoldPack();
  shop->ButNormalDiamondPack();
  shop->ButBigDiamondPack();
  EXPECT_EQ(gm->totalGold, "55000");
  EXPECT_EQ(gm->totalDiamond, "21000");
  EXPECT_EQ(store.GetString(game::kKeyTotalDiamond, ""), "21000");
  EXPECT_TRUE(world.audio().ClipsPlayed().empty());
}

// A tester reads the deal on the table from the state dump, card by card.
TEST_F(LootBox, TheDumpShowsTheDealOnTheTable) {
  SetIncome("500");
  shop->SetRewardCard(2);
  // Here at() throws on a missing key, so a renamed section of the dump fails the test instead of
  // reading as null.
  const nlohmann::json dumped = game::DumpGame(world).at("rewards").at("shop");
  EXPECT_TRUE(dumped.at("boxReward").get<bool>());
  EXPECT_TRUE(dumped.at("dealPending").get<bool>());
  EXPECT_EQ(dumped.at("rewardMoney"), shop->rewardMoney);
  const std::vector<CardReward*> cards = Cards();
  ASSERT_EQ(dumped.at("cards").size(), cards.size());
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(dumped["cards"][i]["text"], cards[i]->textValue->text);
    EXPECT_EQ(dumped["cards"][i]["icon"], cards[i]->iconCard->sprite);
  }
  shop->ButConfirmCard();
  // The confirmed cards leave the table only when a frame ends, so the second dump has to wait for
  // one.
  Frame();
  EXPECT_TRUE(game::DumpGame(world)["rewards"]["shop"]["cards"].empty());
}

}  // namespace
}  // namespace rewards_test
