// Claiming a quest: the saved claim, the card and the reward of every kind, and the
// tutorial steps a claim ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/bignum/string_math.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/rewards.h"
#include "support/town_builder.h"

namespace cities_test {
namespace {

using namespace testtown;

// Cities in a row on the shop street, launched on one save.
struct QuestReward : TownTest {
  // Each test adds its quests, and where needed a roster, to this plan before it launches.
  QuestReward() { plan = CityStreet(memory); }
};

// The icon name carries the number of the class, which is how the card test can tell whose picture
// is shown: the Epic entry is expected as "Full2".
ManagerCharacter RosterEntry(ClassManager type, bool unlocked, int level) {
  ManagerCharacter m;
  m.iconFull = "Full" + std::to_string(static_cast<int>(type));
  m.classType = type;
  m.unlocked = unlocked;
  m.level = level;
  m.income = "10";
  return m;
}

TEST_F(QuestReward, ManagerCardUnlocksOrRaisesTheLevelAndSavesTheRoster) {
  plan.roster = {RosterEntry(ClassManager::Epic, false, 3), RosterEntry(ClassManager::Legendary, true, 4)};
  // The last two arguments are the reward's value and the index of the manager. Index 7 lies
  // outside the roster of two, which makes the third quest the one that cannot be paid.
  plan.quests = {{Q(TypeQuest::CallFiretruck, 1, 1, TypeReward::Manager, 2, 0),
                  Q(TypeQuest::CallFiretruck, 1, 1, TypeReward::Manager, 2, 1),
                  Q(TypeQuest::CallFiretruck, 1, 1, TypeReward::Manager, 1, 7)},
                 {}};
  Launch();
  // Manager 1 runs building 1: its income takes up the new level.
  town->b(1).ChangeBuildingState(BuildingState::light);
  // The manager is assigned before the profit is read, so the later difference comes from the
  // claim and not from the assignment.
  town->b(1).UpdateManager(1);
  // This is a reference into the running profit entry, so it follows the claim without a second
  // lookup. The next line takes a copy to compare it with.
  const std::string& profit = gm->listRunProfit.at(town->b(1).indexRunProfit).profit;
  const std::string profitBefore = profit;

  Rewards::Of(*gm).ClaimQuest(0);
  EXPECT_TRUE(gm->listManager[0].unlocked);
  // Unlocking does not add the reward's value: the level stays at the 3 from the roster, and the
  // card says "NEW" instead of a number of levels.
  EXPECT_EQ(gm->listManager[0].level, 3);
  EXPECT_EQ(store().GetInt(KeyManagerUnlock(0), 0), 1);
  ASSERT_NE(town->ShownCard(), nullptr);
  EXPECT_EQ(town->ShownCard()->textValue->text, "NEW");
  EXPECT_EQ(town->ShownCard()->iconCard->sprite, "Full2");
  EXPECT_EQ(town->ShownCard()->borderCard->sprite, "BorderEpic");

  Rewards::Of(*gm).ClaimQuest(1);
  // This manager is already unlocked, so the value is added to the level: 4 + 2 = 6.
  EXPECT_EQ(gm->listManager[1].level, 6);
  EXPECT_EQ(store().GetInt(KeyManagerLevel(1), 0), 6);
  EXPECT_EQ(town->ShownCard()->textValue->text, "+2 levels");
  EXPECT_EQ(town->ShownCard()->borderCard->sprite, "BorderLegendary");
  // Both checks are needed: the profit has to change, and it has to equal what the building now
  // works out for itself.
  EXPECT_NE(profit, profitBefore);
  EXPECT_EQ(profit, town->b(1).GetBuildingIncome());

  // A manager the roster does not have: the claim stands, nothing is paid.
  Rewards::Of(*gm).ClaimQuest(2);
  EXPECT_EQ(town->City(0).listQuest[2].isDone, 1);
  EXPECT_EQ(town->ShownCard()->textValue->text, "");  // the card as the template shows it
}

TEST_F(QuestReward, GoldDiamondAndWheelCardsByAmount) {
  // The values sit on a bound or just above it, because a bound itself belongs to the lower pack:
  // gold 75 gives GoldC while 80 gives GoldD, and 26 gives GoldB while 25 gives GoldA.
  struct Case {
    TypeReward reward;
    int value;
    std::string pack, border;
  };
  // Gold bounds 75, 50, 25 of 100; diamond bounds 30, 20, 10 of 40.
  const std::vector<Case> cases = {
      {TypeReward::Gold, 80, "GoldD", "BorderLegendary"}, {TypeReward::Gold, 75, "GoldC", "BorderEpic"},
      {TypeReward::Gold, 26, "GoldB", "BorderRare"},      {TypeReward::Gold, 25, "GoldA", "BorderNormal"},
      {TypeReward::Diamond, 31, "DiamondD", "BorderLegendary"},
      {TypeReward::Diamond, 30, "DiamondC", "BorderEpic"},
      {TypeReward::Wheel, 3, "WheelSpin", "BorderRare"},
  };
  plan.quests = {{}, {}};
  // All cases become quests of one city and are claimed in one launch, so the totals add up from
  // case to case.
  for (const Case& c : cases) plan.quests[0].push_back(Q(TypeQuest::CollectGold, 1, 1, c.reward, c.value));
  Launch();
  int gold = 0, diamonds = 0, wheels = 0;
  for (int k = 0; k < static_cast<int>(cases.size()); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.pack + " " + std::to_string(c.value));
    Rewards::Of(*gm).ClaimQuest(k);
    (c.reward == TypeReward::Gold ? gold : c.reward == TypeReward::Diamond ? diamonds : wheels) += c.value;
    ASSERT_NE(town->ShownCard(), nullptr);
    // Spins say so; gold and diamonds show their pack.
    const std::string unit = c.reward == TypeReward::Wheel ? (c.value == 1 ? " spin" : " spins") : "";
    EXPECT_EQ(town->ShownCard()->textValue->text, "+" + std::to_string(c.value) + unit);
    EXPECT_EQ(town->ShownCard()->iconCard->sprite, c.pack);
    EXPECT_EQ(town->ShownCard()->borderCard->sprite, c.border);
  }
  // The gold cases sum to 80 + 75 + 26 + 25 = 206 and the diamonds to 31 + 30 = 61. Totals of gold
  // and diamonds are strings, the spins a plain number.
  EXPECT_EQ(gm->totalGold, std::to_string(gold));
  EXPECT_EQ(gm->totalDiamond, std::to_string(diamonds));
  EXPECT_EQ(gm->totalWheel, wheels);
  EXPECT_EQ(store().GetString(kKeyTotalGold, ""), std::to_string(gold));
  EXPECT_EQ(store().GetInt(kKeyTotalWheel, 0), wheels);
}

TEST_F(QuestReward, MoneyIsSixtyToAHundredIncomeCycles) {
  // Neither quest names an amount, since the reward is worked out from the income at the time of
  // the claim. The first is claimed with no income, the second with a known one.
  plan.quests = {{Q(TypeQuest::CallFiretruck, 1, 1, TypeReward::Money), Q(TypeQuest::CallFiretruck, 1, 1, TypeReward::Money)},
                 {}};
  Launch();
  const std::string before = gm->totalMoney;
  Rewards::Of(*gm).ClaimQuest(0);  // nothing earns yet: the reward is 0
  EXPECT_EQ(gm->totalMoney, before);
  EXPECT_EQ(town->ShownCard()->textValue->text, "+$0");

  // A running entry of 100 per cycle is put in by hand, which makes the possible rewards round:
  // 60, 70, 80 or 100 cycles pay 6000, 7000, 8000 or 10000.
  RunTimeProfit earning;
  earning.isRun = true;
  earning.profit = "100";
  gm->listRunProfit.push_back(earning);
  Rewards::Of(*gm).ClaimQuest(1);
  // The totals are strings of digits, so the amount paid is their difference taken with string
  // arithmetic.
  const std::string paid = StringMath::TruSoNguyen(gm->totalMoney, before);
  const std::vector<std::string> amounts = {"6000", "7000", "8000", "10000"};
  // The number of cycles is not fixed, so the test finds out which amount was paid and derives the
  // card from its index. An amount not in the list gives index 4, and the assertion stops the test
  // before that index is used on the borders.
  const auto roll = std::find(amounts.begin(), amounts.end(), paid) - amounts.begin();
  ASSERT_LT(roll, 4) << paid;
  // The index picks letter and border alike: 8000 is index 2, so the card shows MoneyC with
  // BorderEpic.
  EXPECT_EQ(town->ShownCard()->iconCard->sprite, std::string("Money") + static_cast<char>('A' + roll));
  const std::vector<std::string> borders = {"BorderNormal", "BorderRare", "BorderEpic", "BorderLegendary"};
  EXPECT_EQ(town->ShownCard()->borderCard->sprite, borders[roll]);
  EXPECT_EQ(town->ShownCard()->textValue->text, "+" + ShortAmount(paid, true));
  EXPECT_EQ(store().GetString(kKeyTotalMoney, ""), gm->totalMoney);
}

TEST_F(QuestReward, ClaimIsSavedAtOnceAndTheCardGoesAfterTwoSeconds) {
  // The second quest is unfinished, so the panel still has a row to show after the restart.
  plan.quests = {{Q(TypeQuest::CallFiretruck, 1, 1), Q(TypeQuest::CallFiretruck, 1, 0)}, {}};
  Launch();
  Rewards::Of(*gm).ClaimQuest(0);
  Rewards::Of(*gm).ClaimQuest(0);  // a second press before the row goes pays nothing more
  EXPECT_EQ(gm->totalGold, "10");
  EXPECT_EQ(store().GetInt(KeyQuestIsDone("City0", 0), 0), 1);
  EXPECT_TRUE(Played("GetReward"));
  EXPECT_EQ(town->ShownCard()->object()->name(), "Card0");
  // The two runs fall on either side of the two seconds: the card is still there at 1.9 and gone
  // by 2.2.
  Run(1.9f);
  EXPECT_NE(town->ShownCard(), nullptr);
  Run(0.3f);
  EXPECT_EQ(town->ShownCard(), nullptr);

  // Nothing is saved explicitly before the restart, so the claim can be found afterwards only if
  // claiming wrote it.
  Restart();
  EXPECT_EQ(town->City(0).listQuest[0].isDone, 1);
  EXPECT_EQ(town->ShownQuests(), (std::vector<int>{1}));
  EXPECT_EQ(gm->textProcessQuest->text, "1/2");
}

// Cards are put away and shown again, not copied per claim: quick claims still get a card
// each, and later claims reuse them.
TEST_F(QuestReward, CardsOfEarlierClaimsAreShownAgainNotCopied) {
  // The third quest pays 7, unlike the 10 that a quest without a named reward gives, so text left
  // over from an earlier card would be noticed.
  plan.quests = {{Q(TypeQuest::CallFiretruck, 1, 1), Q(TypeQuest::CallFiretruck, 1, 1),
                  Q(TypeQuest::CallFiretruck, 1, 1, TypeReward::Gold, 7), Q(TypeQuest::CallFiretruck, 1, 0)},
                 {}};
  Launch();
  Rewards::Of(*gm).ClaimQuest(0);
  // No time passes between these two claims, so the first card is still up and the second claim
  // cannot take it over.
  Rewards::Of(*gm).ClaimQuest(1);
  // The count is taken as it is found, whatever else lies under that parent. What matters is that
  // the third claim does not raise it.
  int both = town->rewardCards->ChildCount();
  EXPECT_EQ(town->ShownCard()->object()->name(), "Card1");
  Run(2.2f);
  EXPECT_EQ(town->ShownCard(), nullptr);
  Rewards::Of(*gm).ClaimQuest(2);
  EXPECT_EQ(town->rewardCards->ChildCount(), both) << "a put-away card is shown again";
  // A card shown again takes the name of the quest it now stands for, not that of its earlier
  // claim.
  EXPECT_EQ(town->ShownCard()->object()->name(), "Card2");
  EXPECT_EQ(town->ShownCard()->textValue->text, "+7") << "filled for this claim";
  Run(2.2f);
  EXPECT_EQ(town->ShownCard(), nullptr);
}

TEST_F(QuestReward, ClaimsEndTheTutorialStepsThatAskForThem) {
  struct Case {
    int step, quest, after;
  };
  // Step 3 ends with any claim, step 6 only with the quest at index 2.
  const std::vector<Case> cases = {{3, 0, 4}, {3, 2, 4}, {6, 0, 6}, {6, 2, 7}, {5, 2, 5}};
  // A quest pays only once, so each case launches a town with fresh quests. Step 5 is in the table
  // to show that a step which asks for no claim stays put, even for quest 2.
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " quest " + std::to_string(c.quest));
    plan.quests = {{Q(TypeQuest::CallFiretruck, 1, 1), Q(TypeQuest::CallFiretruck, 1, 1),
                    Q(TypeQuest::CallFiretruck, 1, 1)},
                   {}};
    Launch();
    // The step is set after the launch and directly, which spares playing the tutorial up to it.
    gm->tutorialStep = c.step;
    Rewards::Of(*gm).ClaimQuest(c.quest);
    EXPECT_EQ(gm->tutorialStep, c.after);
  }
}

}  // namespace
}  // namespace cities_test
