// The manager card (a level for money, a star for gold) and the crew panel (a crew level for
// money, a crew star for gold, the boost), with the tutorial steps they end.
#include <gtest/gtest.h>

#include "engine/store/memory_store.h"
#include "game/core/scene_helpers.h"
#include "game/staff/staff_helpers.h"
#include "game/staff/staff_roster.h"
#include "support/town_builder.h"

namespace staff_test {
using namespace testtown;
namespace {

// Drives the manager card and the crew panel through their button handlers, then compares labels,
// stars, totals, quest counters, stored keys and the tutorial step with worked values. A fixture
// holds the store and the builder options, and a Town is built from them inside each test, so
// rosters and quests are set before that. The way a card is opened matters: an emitted
// ManagerCardAsked, a row of the browse list or the building panel lead to different widgets and
// quests reacting to the same purchase. Reads after SimulateCrash look at the store itself instead
// of the live objects.
struct CardTest : ::testing::Test {
  engine::MemoryStore store;
  TownBuilder options = StaffStreet(store);
  CardTest() {
    options.roster = {Entry(0, "50", "500", 1, 4, true, ClassManager::Epic), Entry(1, "50", "500", 1, 0, true)};
    // Two skills against none: showing manager 1 after manager 0 proves that rows of the previous
    // manager do not linger.
    options.roster[0].listIdSkill = {SkillManagement::Grocery_Management, SkillManagement::ToyStore_Management};
    options.roster[1].listIdSkill = {};
    options.Before([](Town& t) {
      // Manager 0 starts out running building 0, so his levels and stars must reach that
      // building's profit entry too.
      t.b(0).idManager = 0;
      // Progress returns its counters in this order. A target of -1 counts any manager: a level
      // for manager 1 gives 0, 1, 1, 0.
      t.city->listQuest = {Quest(TypeQuest::UpgradeManager, 0), Quest(TypeQuest::UpgradeManager, -1),
                           Quest(TypeQuest::UpgradeManager, 1), Quest(TypeQuest::UseManager, -1)};
    });
  }
  // Collects the skill texts from the siblings of the hidden template row, in child order.
  std::vector<std::string> Skills(Town& t) {
    std::vector<std::string> texts;
    engine::Object* rows = t.managerCard->skillItem->parent();
    for (int k = 0; k < rows->ChildCount(); ++k) {
      engine::Object* row = rows->Child(k);
      // The template is never a skill, and rows being destroyed remain children until the frame
      // ends, so both have to be skipped.
      if (row == t.managerCard->skillItem || row->isDying()) continue;
      texts.push_back(row->Child(0)->GetComponent<engine::Text>()->text);
    }
    return texts;
  }
  std::vector<int64_t> Progress(Town& t) {
    std::vector<int64_t> values;
    for (const QuestInfor& q : t.city->listQuest) values.push_back(q.currentValue);
    return values;
  }
};

TEST_F(CardTest, FillsTheWholeCard) {
  Town t(options);
  game::Emit(t.world, game::ManagerCardAsked{0});
  BoxManagerUpgrade& card = *t.managerCard;
  EXPECT_TRUE(IsShown(card.object()));
  EXPECT_EQ(card.textClass->text, "EPIC");
  EXPECT_EQ(card.textName->text, "Manager0");
  EXPECT_EQ(card.textLevel->text, "1");
  EXPECT_EQ(card.textIncome->text, "$50");
  EXPECT_EQ(card.textUpgrade->text, "$500");
  EXPECT_EQ(card.iconFlag->sprite, "FlagA");
  EXPECT_EQ(card.iconManager->sprite, "Full0");
  EXPECT_EQ(LitStars(card.listStars, true), 4);
  // Four stars are one below the cap, so another can still be bought.
  EXPECT_TRUE(IsShown(card.butUpgradeStar));
  // The underscores of the enum names come out as spaces.
  EXPECT_EQ(Skills(t), (std::vector<std::string>{"Grocery Management", "ToyStore Management"}));
  EXPECT_FALSE(IsShown(card.skillItem));

  card.CallStart(1);  // no skills: no rows (the previous ones go at the end of the frame)
  t.Frame();
  EXPECT_TRUE(Skills(t).empty());
  EXPECT_EQ(LitStars(card.listStars, true), 0);
}

// The price is 500 times the current level: 500 at level 1, 1000 at level 2, 1500 at level 3.
TEST_F(CardTest, ALevelCostsTheBaseTimesTheLevelAndExactMoneyIsEnough) {
  Town t(options);
  game::StaffRoster::Of(*t.gm).ButManagerList();  // browse: the list is beneath the card
  t.ManagerRows()[0]->ButItemClick();
  BoxManagerUpgrade& card = *t.managerCard;
  // Pays for the first level and leaves 999, one short of the second.
  t.gm->totalMoney = "1499";
  card.ButUpgrade();  // 500
  EXPECT_EQ(t.gm->totalMoney, "999");
  EXPECT_EQ(t.m(0).level, 2);
  EXPECT_EQ(card.textUpgrade->text, "$1.0K");
  card.ButUpgrade();  // 1000 is more than 999: nothing at all
  EXPECT_EQ(t.gm->totalMoney, "999");
  EXPECT_EQ(t.m(0).level, 2);
  t.gm->totalMoney = "1000";
  card.ButUpgrade();
  EXPECT_EQ(t.gm->totalMoney, "0");
  EXPECT_EQ(t.m(0).level, 3);
  EXPECT_EQ(card.textLevel->text, "3");
  // Income grows by the base per level: 50 x 3 = 150.
  EXPECT_EQ(card.textIncome->text, "$150");
  EXPECT_EQ(card.textUpgrade->text, "$1.5K");
  store.SimulateCrash();
  EXPECT_EQ(store.GetInt("ManagerLevel0", 0), 3);
  EXPECT_EQ(store.GetString("TotalMoney", ""), "0");
  // From the browse list: the row and the building follow, only UpgradeManager counts.
  EXPECT_EQ(t.ManagerRows()[0]->textLevel->text, "Level 3");
  // The manager's 150 plus 100 from the building; at level 2 the building panel test sees 100 +
  // 100 = 200.
  EXPECT_EQ(t.gm->listRunProfit[t.b(0).indexRunProfit].profit, "250");
  // Two purchases count for target 0 and for any manager. The refused press adds nothing.
  EXPECT_EQ(Progress(t), (std::vector<int64_t>{2, 2, 0, 0}));
}

TEST_F(CardTest, ALevelBoughtOverTheBuildingPanelAlsoCountsTheManagerAsUsed) {
  Town t(options);
  t.upgrade->CallStart(&t.b(0));
  SetShown(t.upgrade->object(), true);
  // Opening the card from the panel's own button ties it to building 0, which is what makes the
  // purchase count for UseManager as well.
  t.upgrade->ButUpdateManager();
  ASSERT_TRUE(IsShown(t.managerCard->object()));
  t.gm->totalMoney = "500";
  t.managerCard->ButUpgrade();
  EXPECT_EQ(t.b(0).idManager, 0);
  EXPECT_EQ(t.upgrade->textLvManager->text, "Level 2");
  EXPECT_EQ(t.upgrade->textIncome->text, "$200");
  EXPECT_TRUE(t.b(0).GetEarnAuto());  // level 2 reaches the building's auto-collect level
  EXPECT_EQ(Progress(t), (std::vector<int64_t>{1, 1, 0, 1}));
}

TEST_F(CardTest, ACardOverAnUnrelatedBuildingPanelDoesNotMoveTheManager) {
  Town t(options);
  t.upgrade->CallStart(&t.b(1));  // a building without a manager
  SetShown(t.upgrade->object(), true);
  // The card comes from the event, not from the panel's button, so the open panel for building 1
  // must not be taken as a wish to assign manager 1 there.
  game::Emit(t.world, game::ManagerCardAsked{1});
  t.managerCard->ButUpgrade();
  EXPECT_EQ(t.m(1).level, 2);
  EXPECT_EQ(t.b(1).idManager, -1);
  EXPECT_EQ(t.b(0).idManager, 0);
  // The level counts for target 1 and for any manager, while UseManager stays at 0 because nobody
  // was assigned.
  EXPECT_EQ(Progress(t), (std::vector<int64_t>{0, 1, 1, 0}));
}

TEST_F(CardTest, AStarCostsOneHundredGoldUpToFive) {
  Town t(options);
  game::StaffRoster::Of(*t.gm).ButManagerList();
  t.ManagerRows()[0]->ButItemClick();  // 4 stars, runs building 0
  BoxManagerUpgrade& card = *t.managerCard;
  // One gold short, so the star count must not move.
  t.gm->totalGold = "99";
  card.UpgradeStar();
  EXPECT_EQ(t.m(0).star, 4);
  t.gm->totalGold = "100";
  card.UpgradeStar();
  EXPECT_EQ(t.gm->totalGold, "0");
  EXPECT_EQ(t.m(0).star, 5);
  EXPECT_EQ(LitStars(card.listStars, true), 5);
  EXPECT_FALSE(IsShown(card.butUpgradeStar));
  EXPECT_EQ(LitStars(t.ManagerRows()[0]->listStars, false), 5);
  EXPECT_FLOAT_EQ(t.gm->listRunProfit[t.b(0).indexRunProfit].totalTime, 1.0f);  // 10 - 15, raised to 1
  store.SimulateCrash();
  EXPECT_EQ(store.GetInt("ManagerStar0", 0), 5);
  t.gm->totalGold = "500";
  // Hiding the button does not stop a direct call, so the handler has to hold the cap itself, even
  // with gold to spare.
  card.UpgradeStar();  // a stray press past five buys nothing
  EXPECT_EQ(t.m(0).star, 5);
  EXPECT_EQ(t.gm->totalGold, "500");
  // Stars advance neither kind of quest.
  EXPECT_EQ(Progress(t), (std::vector<int64_t>{0, 0, 0, 0}));
}

TEST(SpeedText, TwoDecimalsHalvesToEvenShortestForm) {
  // 0.125 and 0.375 are exact in binary and therefore true ties: 12.5 goes to the even 12 and 37.5
  // to the even 38. Trailing zeros are dropped, so a half reads 0.5.
  const std::pair<float, const char*> cases[] = {
      {1.0f / 3.0f, "0.33"}, {2.0f / 3.0f, "0.67"}, {0.5f, "0.5"}, {1.0f, "1"},
      {5.0f, "5"},           {0.125f, "0.12"},      {0.375f, "0.38"}, {0.0f, "0"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(SpeedText(value), text) << value;
}

struct CrewTest : ::testing::Test {
  engine::MemoryStore store;
  // Declared after the store because members are initialised in that order and StaffStreet needs
  // it.
  TownBuilder options = StaffStreet(store);
};

// Each crew level adds a third of a metre per second and takes half a second off a fire, so level
// 2 shows 0.67 and 1. The default price is 1000 times the level.
TEST_F(CrewTest, ShowsAndBuysCrewLevels) {
  Town t(options);
  GameManager& gm = *t.gm;
  game::StaffRoster::Of(gm).ButFiremanUpgrade();
  BoxFiremanUpgrade& crew = *t.crew;
  EXPECT_TRUE(IsShown(crew.object()));
  EXPECT_EQ(crew.textLevel->text, "1");
  EXPECT_EQ(crew.textSpeedMove->text, "+0.33 m/s");
  EXPECT_EQ(crew.textSpeedFire->text, "-0.5 s per fire");
  EXPECT_EQ(crew.textUpgrade->text, "$1.0K");

  gm.totalMoney = "999";
  crew.ButUpgrade();
  EXPECT_EQ(gm.levelFireman, 1);
  gm.totalMoney = "1000";
  crew.ButUpgrade();
  EXPECT_EQ(gm.totalMoney, "0");
  EXPECT_EQ(gm.levelFireman, 2);
  EXPECT_EQ(crew.textLevel->text, "2");
  EXPECT_EQ(crew.textSpeedMove->text, "+0.67 m/s");
  EXPECT_EQ(crew.textSpeedFire->text, "-1 s per fire");
  EXPECT_EQ(crew.textUpgrade->text, "$2.0K");
  EXPECT_EQ(gm.textLevelFireman->text, "Level 2");
  store.SimulateCrash();
  EXPECT_EQ(store.GetInt("LevelFireman", 0), 2);

  gm.upgradeFireman = "250";  // a designer price
  gm.levelFireman = 15;
  // The fields were changed directly, so the panel has to be started again to redraw its labels.
  crew.CallStart();
  EXPECT_EQ(crew.textSpeedMove->text, "+5 m/s");
  // The label shows 3.7 and not 3.8: the digit after the first decimal does not round it up.
  EXPECT_EQ(crew.textUpgrade->text, "$3.7K");  // 250 x 15 = 3750
}

TEST_F(CrewTest, FourStarsReachFiveAndTheBoostStaysOnAfterARestart) {
  {
    // This town is gone before the crash, so the second one can learn the stars and the boost from
    // the store alone.
    Town t(options);
    GameManager& gm = *t.gm;
    game::StaffRoster::Of(gm).ButFiremanUpgrade();
    BoxFiremanUpgrade& crew = *t.crew;
    EXPECT_EQ(LitStars(crew.listStars, true), 1);
    // Four stars at 100 each take the crew from 1 to 5 and leave 50.
    gm.totalGold = "450";
    for (int i = 0; i < 5; ++i) crew.UpgradeStar();  // the fifth is past the cap
    EXPECT_EQ(gm.starFireman, 5);
    EXPECT_EQ(gm.totalGold, "50");
    EXPECT_EQ(LitStars(crew.listStars, true), 5);
    EXPECT_FALSE(IsShown(crew.butUpgradeStar));
    crew.UpgradeStar();
    EXPECT_EQ(gm.totalGold, "50");

    EXPECT_TRUE(IsShown(crew.butUseBoost));
    crew.ButUseBoost();
    EXPECT_TRUE(gm.usingBoost);
    EXPECT_FALSE(IsShown(crew.butUseBoost));
    // Turning the boost on costs no gold.
    EXPECT_EQ(gm.totalGold, "50");
  }
  store.SimulateCrash();
  Town again(options);
  EXPECT_EQ(again.gm->starFireman, 5);
  EXPECT_TRUE(again.gm->usingBoost);
  // Shown by hand first, so that finding it hidden afterwards proves that opening the panel hides
  // it.
  SetShown(again.crew->butUseBoost, true);
  game::StaffRoster::Of(*again.gm).ButFiremanUpgrade();
  EXPECT_FALSE(IsShown(again.crew->butUseBoost));
  EXPECT_FALSE(IsShown(again.crew->butUpgradeStar));
}

// Each staff control ends its own tutorial step, and only that one.
TEST(StaffTutorial, EachControlEndsItsStepOnly) {
  struct Case {
    int step;
    std::function<void(Town&)> act;
  };
  // The actions for 18 and 19 open the panel with CallStart, not ButFiremanUpgrade. That button
  // ends step 17, so the run of case 18 at step 17 would move on to 18 and then 19 instead of
  // staying put.
  const Case cases[] = {
      {10, [](Town& t) { t.OpenListFor(0); t.ManagerRows()[0]->ButItemClick(); }},
      {12, [](Town& t) { game::Emit(t.world, game::ManagerCardAsked{0}); t.managerCard->ButUpgrade(); }},
      {13, [](Town& t) { game::Emit(t.world, game::ManagerCardAsked{0}); t.managerCard->ButCloseBox(); }},
      {17, [](Town& t) { game::StaffRoster::Of(*t.gm).ButFiremanUpgrade(); }},
      {18, [](Town& t) { t.crew->CallStart(); t.crew->ButUpgrade(); }},
      {19, [](Town& t) { t.crew->CallStart(); t.crew->ButCloseBox(); }},
  };
  for (const Case& c : cases) {
    // Runs each action at its own step and at the one before. Case 12 goes from 12 to 13, but
    // leaves 11 at 11.
    for (int at : {c.step, c.step - 1}) {
      // A new store for every run keeps saved levels and steps of one case out of the next.
      engine::MemoryStore store;
      TownBuilder options = StaffStreet(store);
      options.roster = {Entry(0, "50", "500", 1, 0, true)};
      Town t(options);
      t.gm->totalMoney = "0";  // the level buttons end their step even when unaffordable
      t.gm->tutorialStep = at;
      c.act(t);
      // Ending the last step ends the tutorial.
      const int expected = at != c.step ? at : c.step == 19 ? 0 : c.step + 1;
      EXPECT_EQ(t.gm->tutorialStep, expected) << "step " << c.step << " at " << at;
    }
  }
}

}  // namespace
}  // namespace staff_test
