// The manager card (a level for money, a star for gold) and the crew panel (a crew level for
// money, a crew star for gold, the boost), with the tutorial steps they end.
#include <gtest/gtest.h>

#include "engine/store/memory_store.h"
#include "game/staff/staff_helpers.h"
#include "game/staff/staff_roster.h"
#include "staff/staff_town.h"

namespace staff_test {
namespace {

struct CardTest : ::testing::Test {
  engine::MemoryStore store;
  StaffOptions options;
  CardTest() {
    options.roster = {Entry(0, "50", "500", 1, 4, true, ClassManager::Epic), Entry(1, "50", "500", 1, 0, true)};
    options.roster[0].listIdSkill = {SkillManagement::Grocery_Management, SkillManagement::ToyStore_Management};
    options.roster[1].listIdSkill = {};
    options.before = [](Town& t) {
      t.b(0).idManager = 0;
      t.city->listQuest = {Quest(TypeQuest::UpgradeManager, 0), Quest(TypeQuest::UpgradeManager, -1),
                           Quest(TypeQuest::UpgradeManager, 1), Quest(TypeQuest::UseManager, -1)};
    };
  }
  std::vector<std::string> Skills(StaffTown& t) {
    std::vector<std::string> texts;
    engine::Object* rows = t.p.card->skillItem->parent();
    for (int k = 0; k < rows->ChildCount(); ++k) {
      engine::Object* row = rows->Child(k);
      if (row == t.p.card->skillItem || row->isDying()) continue;
      texts.push_back(row->Child(0)->GetComponent<engine::Text>()->text);
    }
    return texts;
  }
  std::vector<int64_t> Progress(StaffTown& t) {
    std::vector<int64_t> values;
    for (const QuestInfor& q : t.town->city->listQuest) values.push_back(q.currentValue);
    return values;
  }
};

TEST_F(CardTest, FillsTheWholeCard) {
  StaffTown t(store, options);
  game::Emit(t.town->world, game::ManagerCardAsked{0});
  BoxManagerUpgrade& card = *t.p.card;
  EXPECT_TRUE(IsShown(card.object()));
  EXPECT_EQ(card.textClass->text, "EPIC");
  EXPECT_EQ(card.textName->text, "Manager0");
  EXPECT_EQ(card.textLevel->text, "1");
  EXPECT_EQ(card.textIncome->text, "$50");
  EXPECT_EQ(card.textUpgrade->text, "$500");
  EXPECT_EQ(card.iconFlag->sprite, "FlagA");
  EXPECT_EQ(card.iconManager->sprite, "Full0");
  EXPECT_EQ(t.LitStars(card.listStars, true), 4);
  EXPECT_TRUE(IsShown(card.butUpgradeStar));
  EXPECT_EQ(Skills(t), (std::vector<std::string>{"Grocery Management", "ToyStore Management"}));
  EXPECT_FALSE(IsShown(card.skillItem));

  card.CallStart(1);  // no skills: no rows (the previous ones go at the end of the frame)
  t.town->Frame();
  EXPECT_TRUE(Skills(t).empty());
  EXPECT_EQ(t.LitStars(card.listStars, true), 0);
}

TEST_F(CardTest, ALevelCostsTheBaseTimesTheLevelAndExactMoneyIsEnough) {
  StaffTown t(store, options);
  game::StaffRoster::Of(t.gm()).ButManagerList();  // browse: the list is beneath the card
  t.Rows()[0]->ButItemClick();
  BoxManagerUpgrade& card = *t.p.card;
  t.gm().totalMoney = "1499";
  card.ButUpgrade();  // 500
  EXPECT_EQ(t.gm().totalMoney, "999");
  EXPECT_EQ(t.m(0).level, 2);
  EXPECT_EQ(card.textUpgrade->text, "$1.0K");
  card.ButUpgrade();  // 1000 is more than 999: nothing at all
  EXPECT_EQ(t.gm().totalMoney, "999");
  EXPECT_EQ(t.m(0).level, 2);
  t.gm().totalMoney = "1000";
  card.ButUpgrade();
  EXPECT_EQ(t.gm().totalMoney, "0");
  EXPECT_EQ(t.m(0).level, 3);
  EXPECT_EQ(card.textLevel->text, "3");
  EXPECT_EQ(card.textIncome->text, "$150");
  EXPECT_EQ(card.textUpgrade->text, "$1.5K");
  store.SimulateCrash();
  EXPECT_EQ(store.GetInt("ManagerLevel0", 0), 3);
  EXPECT_EQ(store.GetString("TotalMoney", ""), "0");
  // From the browse list: the row and the building follow, only UpgradeManager counts.
  EXPECT_EQ(t.Rows()[0]->textLevel->text, "Level 3");
  EXPECT_EQ(t.gm().listRunProfit[t.b(0).indexRunProfit].profit, "250");
  EXPECT_EQ(Progress(t), (std::vector<int64_t>{2, 2, 0, 0}));
}

TEST_F(CardTest, ALevelBoughtOverTheBuildingPanelAlsoCountsTheManagerAsUsed) {
  StaffTown t(store, options);
  t.town->upgrade->CallStart(&t.b(0));
  SetShown(t.town->upgrade->object(), true);
  t.town->upgrade->ButUpdateManager();
  ASSERT_TRUE(IsShown(t.p.card->object()));
  t.gm().totalMoney = "500";
  t.p.card->ButUpgrade();
  EXPECT_EQ(t.b(0).idManager, 0);
  EXPECT_EQ(t.town->upgrade->textLvManager->text, "Level 2");
  EXPECT_EQ(t.town->upgrade->textIncome->text, "$200");
  EXPECT_TRUE(t.b(0).GetEarnAuto());  // level 2 reaches the building's auto-collect level
  EXPECT_EQ(Progress(t), (std::vector<int64_t>{1, 1, 0, 1}));
}

TEST_F(CardTest, ACardOverAnUnrelatedBuildingPanelDoesNotMoveTheManager) {
  StaffTown t(store, options);
  t.town->upgrade->CallStart(&t.b(1));  // a building without a manager
  SetShown(t.town->upgrade->object(), true);
  game::Emit(t.town->world, game::ManagerCardAsked{1});
  t.p.card->ButUpgrade();
  EXPECT_EQ(t.m(1).level, 2);
  EXPECT_EQ(t.b(1).idManager, -1);
  EXPECT_EQ(t.b(0).idManager, 0);
  EXPECT_EQ(Progress(t), (std::vector<int64_t>{0, 1, 1, 0}));
}

TEST_F(CardTest, AStarCostsOneHundredGoldUpToFive) {
  StaffTown t(store, options);
  game::StaffRoster::Of(t.gm()).ButManagerList();
  t.Rows()[0]->ButItemClick();  // 4 stars, runs building 0
  BoxManagerUpgrade& card = *t.p.card;
  t.gm().totalGold = "99";
  card.UpgradeStar();
  EXPECT_EQ(t.m(0).star, 4);
  t.gm().totalGold = "100";
  card.UpgradeStar();
  EXPECT_EQ(t.gm().totalGold, "0");
  EXPECT_EQ(t.m(0).star, 5);
  EXPECT_EQ(t.LitStars(card.listStars, true), 5);
  EXPECT_FALSE(IsShown(card.butUpgradeStar));
  EXPECT_EQ(t.LitStars(t.Rows()[0]->listStars, false), 5);
  EXPECT_FLOAT_EQ(t.gm().listRunProfit[t.b(0).indexRunProfit].totalTime, 1.0f);  // 10 - 15, raised to 1
  store.SimulateCrash();
  EXPECT_EQ(store.GetInt("ManagerStar0", 0), 5);
  t.gm().totalGold = "500";
  card.UpgradeStar();  // a stray press past five buys nothing
  EXPECT_EQ(t.m(0).star, 5);
  EXPECT_EQ(t.gm().totalGold, "500");
  EXPECT_EQ(Progress(t), (std::vector<int64_t>{0, 0, 0, 0}));
}

TEST(SpeedText, TwoDecimalsHalvesToEvenShortestForm) {
  const std::pair<float, const char*> cases[] = {
      {1.0f / 3.0f, "0.33"}, {2.0f / 3.0f, "0.67"}, {0.5f, "0.5"}, {1.0f, "1"},
      {5.0f, "5"},           {0.125f, "0.12"},      {0.375f, "0.38"}, {0.0f, "0"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(SpeedText(value), text) << value;
}

struct CrewTest : ::testing::Test {
  engine::MemoryStore store;
  StaffOptions options;
};

TEST_F(CrewTest, ShowsAndBuysCrewLevels) {
  StaffTown t(store, options);
  GameManager& gm = t.gm();
  game::StaffRoster::Of(gm).ButFiremanUpgrade();
  BoxFiremanUpgrade& crew = *t.p.crew;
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
  crew.CallStart();
  EXPECT_EQ(crew.textSpeedMove->text, "+5 m/s");
  EXPECT_EQ(crew.textUpgrade->text, "$3.7K");  // 250 x 15 = 3750
}

TEST_F(CrewTest, FourStarsReachFiveAndTheBoostStaysOnAfterARestart) {
  {
    StaffTown t(store, options);
    GameManager& gm = t.gm();
    game::StaffRoster::Of(gm).ButFiremanUpgrade();
    BoxFiremanUpgrade& crew = *t.p.crew;
    EXPECT_EQ(t.LitStars(crew.listStars, true), 1);
    gm.totalGold = "450";
    for (int i = 0; i < 5; ++i) crew.UpgradeStar();  // the fifth is past the cap
    EXPECT_EQ(gm.starFireman, 5);
    EXPECT_EQ(gm.totalGold, "50");
    EXPECT_EQ(t.LitStars(crew.listStars, true), 5);
    EXPECT_FALSE(IsShown(crew.butUpgradeStar));
    crew.UpgradeStar();
    EXPECT_EQ(gm.totalGold, "50");

    EXPECT_TRUE(IsShown(crew.butUseBoost));
    crew.ButUseBoost();
    EXPECT_TRUE(gm.usingBoost);
    EXPECT_FALSE(IsShown(crew.butUseBoost));
    EXPECT_EQ(gm.totalGold, "50");
  }
  store.SimulateCrash();
  StaffTown again(store, options);
  EXPECT_EQ(again.gm().starFireman, 5);
  EXPECT_TRUE(again.gm().usingBoost);
  SetShown(again.p.crew->butUseBoost, true);
  game::StaffRoster::Of(again.gm()).ButFiremanUpgrade();
  EXPECT_FALSE(IsShown(again.p.crew->butUseBoost));
  EXPECT_FALSE(IsShown(again.p.crew->butUpgradeStar));
}

// Each staff control ends its own tutorial step, and only that one.
TEST(StaffTutorial, EachControlEndsItsStepOnly) {
  struct Case {
    int step;
    std::function<void(StaffTown&)> act;
  };
  const Case cases[] = {
      {10, [](StaffTown& t) { t.OpenListFor(0); t.Rows()[0]->ButItemClick(); }},
      {12, [](StaffTown& t) { game::Emit(t.town->world, game::ManagerCardAsked{0}); t.p.card->ButUpgrade(); }},
      {13, [](StaffTown& t) { game::Emit(t.town->world, game::ManagerCardAsked{0}); t.p.card->ButCloseBox(); }},
      {17, [](StaffTown& t) { game::StaffRoster::Of(t.gm()).ButFiremanUpgrade(); }},
      {18, [](StaffTown& t) { t.p.crew->CallStart(); t.p.crew->ButUpgrade(); }},
      {19, [](StaffTown& t) { t.p.crew->CallStart(); t.p.crew->ButCloseBox(); }},
  };
  for (const Case& c : cases) {
    for (int at : {c.step, c.step - 1}) {
      engine::MemoryStore store;
      StaffOptions options;
      options.roster = {Entry(0, "50", "500", 1, 0, true)};
      StaffTown t(store, options);
      t.gm().totalMoney = "0";  // the level buttons end their step even when unaffordable
      t.gm().tutorialStep = at;
      c.act(t);
      // Ending the last step ends the tutorial.
      const int expected = at != c.step ? at : c.step == 19 ? 0 : c.step + 1;
      EXPECT_EQ(t.gm().tutorialStep, expected) << "step " << c.step << " at " << at;
    }
  }
}

}  // namespace
}  // namespace staff_test
