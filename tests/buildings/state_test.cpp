// The building's states, the label's layout in each, the state button, and the fire
// countdown with everything that happens when a fire goes out.
#include <gtest/gtest.h>

#include "game/ambience/people.h"
#include "game/core/events.h"
#include "game/core/run_time_profit.h"
#include "game/core/scene_helpers.h"
#include "support/town_builder.h"

namespace buildings_test {
using namespace testtown;
namespace {

struct StateTest : ::testing::Test {
  engine::MemoryStore store;
};

TEST_F(StateTest, EachStateShowsItsModelAndLabelLayoutAndIsSaved) {
  Town town(ShopStreet(store));
  town.b(0).moneyBurnt = "2500";
  town.b(0).numberFireman = 3;
  town.Frame();
  struct Row {
    BuildingState state;
    bool clean, burnt, fire, light;            // models
    bool butFire, fireState, earnState;        // label
  };
  const Row rows[] = {
      {BuildingState::clean, true, false, false, false, true, false, false},
      {BuildingState::burnt, false, true, true, false, false, true, false},
      {BuildingState::light, true, false, false, true, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(BuildingStateName(row.state));
    BuildingManager& b = town.b(0);
    b.ChangeBuildingState(row.state);
    EXPECT_EQ(IsShown(b.buildClean), row.clean);
    EXPECT_EQ(IsShown(b.buildBurnt), row.burnt);
    EXPECT_EQ(IsShown(b.buildFire), row.fire);
    EXPECT_EQ(IsShown(b.buildLight), row.light);
    TitleBuilding& l = town.label(0);
    EXPECT_EQ(IsShown(l.butFire), row.butFire);
    EXPECT_EQ(IsShown(l.fireState), row.fireState);
    EXPECT_EQ(IsShown(l.earnState), row.earnState);
    EXPECT_FALSE(IsShown(l.butUpgrade));
    EXPECT_FALSE(IsShown(l.upgradeState));
    EXPECT_FALSE(IsShown(l.butEarn));
    EXPECT_EQ(store.GetInt("BuildingState0", -1), static_cast<int>(row.state));
    EXPECT_FALSE(store.IsDirty("BuildingState0"));  // flushed at once
  }
  EXPECT_EQ(town.label(0).burnMoney->text, "$2.5K");
  EXPECT_EQ(town.label(0).numFireman->text, "x3");
  EXPECT_EQ(town.label(0).earMoney->text, "$100");
  EXPECT_EQ(town.label(0).iconManager->sprite, "NoManager");
}

TEST_F(StateTest, BurntRestoresFullFlamesAndLeavesCountersAlone) {
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(0);
  b.buildFire->Child(0)->SetLocalScale({0.2f, 0.2f, 0.2f});
  b.countFireman = 2;
  b.ChangeBuildingState(BuildingState::burnt);
  EXPECT_FLOAT_EQ(b.buildFire->Child(0)->localScale().x, 1);
  EXPECT_FLOAT_EQ(b.buildFire->Child(1)->localScale().y, 1);
  EXPECT_EQ(b.countFireman, 2);
  EXPECT_FALSE(b.setFireTime);
}

TEST_F(StateTest, StateButtonCyclesForFreeAndNamesTheState) {
  Town town(ShopStreet(store));
  town.b(0).moneyBurnt = "700";
  town.Frame();
  const std::string money = town.gm->totalMoney;
  TitleBuilding& l = town.label(0);
  l.ButChangeState();
  EXPECT_EQ(town.b(0).buildState, BuildingState::burnt);
  EXPECT_EQ(l.textState->text, "BURNT");
  EXPECT_FALSE(IsShown(l.stateButton));
  EXPECT_TRUE(IsShown(l.fireState));
  l.ButChangeState();
  EXPECT_EQ(l.textState->text, "LIGHT");
  EXPECT_TRUE(IsShown(l.stateButton));
  EXPECT_FALSE(IsShown(l.fireState));
  // Back to clean: the fire button with its price.
  l.ButChangeState();
  EXPECT_EQ(town.b(0).buildState, BuildingState::clean);
  EXPECT_EQ(l.textState->text, "CLEAN");
  EXPECT_TRUE(IsShown(l.butFire));
  EXPECT_EQ(l.burnMoney->text, "$700");
  EXPECT_EQ(town.gm->totalMoney, money);
}

// Fire duration against crew level: at least 5 s, and the bar measured against timeBurning.
TEST_F(StateTest, FireCountdownLengthFollowsCrewLevelWithFiveSecondFloor) {
  struct Case {
    float timeBurning;
    int levelFireman;
    float expected;
  };
  const Case cases[] = {{5, 1, 5}, {5, 40, 5}, {20, 10, 15}, {20, 1, 19.5f}, {8, 10, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.timeBurning << " s, level " << c.levelFireman);
    engine::MemoryStore fresh;
    Town town(ShopStreet(fresh));
    town.gm->levelFireman = c.levelFireman;
    BuildingManager& b = town.b(0);
    b.timeBurning = c.timeBurning;
    town.Frame();
    b.ChangeBuildingState(BuildingState::burnt);
    b.SetRunFireTime();
    EXPECT_FLOAT_EQ(b.runTimeBurning, c.expected);
    b.runTimeBurning = 99;  // a second start does nothing
    b.SetRunFireTime();
    EXPECT_FLOAT_EQ(b.runTimeBurning, 99);
  }
}

TEST_F(StateTest, FireBarStartsBelowFullWhenTheCrewShortensTheFire) {
  Town town(ShopStreet(store));
  town.gm->levelFireman = 10;
  BuildingManager& b = town.b(0);
  b.timeBurning = 20;
  town.Frame();
  b.ChangeBuildingState(BuildingState::burnt);
  b.SetRunFireTime();
  town.world.Frame(0);
  EXPECT_FLOAT_EQ(town.label(0).processFire->fillAmount, 0.75f);
  EXPECT_FLOAT_EQ(b.buildFire->Child(0)->localScale().x, 0.75f);
  town.Run(5, 0.5f);
  EXPECT_NEAR(town.label(0).processFire->fillAmount, 0.5f, 1e-4);
}

TEST_F(StateTest, FireOutLightsTheBuildingAndStartsItsIncome) {
  // The onlookers in their cheering order, as the fact carries them to their listener.
  std::vector<std::string> cheers;
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) {
    t.city->listQuest = {Quest(TypeQuest::ExtinguishFire, -1), Quest(TypeQuest::ExtinguishFire, 0),
                         Quest(TypeQuest::ExtinguishFire, 1), Quest(TypeQuest::BurningBuilding, -1)};
    t.city->listQuest[0].isDone = 1;  // the rule ignores the done flag
    t.b(0).listPeoples = {t.world.Create("Walker")->AddComponent<PeopleManager>(),
                          t.world.Create("Runner")->AddComponent<PeopleManager>()};
  });
  Town town(options);
  Channel<FirePutOut>(town.world).Listen("test", [&](const FirePutOut& fact) {
    if (fact.onlookers != nullptr)
      for (const PeopleManager* p : *fact.onlookers) cheers.push_back(p->object()->name());
  });
  town.Frame();
  BuildingManager& b = town.b(0);
  b.ChangeBuildingState(BuildingState::burnt);
  town.Arrive(*town.Unload(0));
  town.Arrive(*town.Unload(0));
  b.countFireman = b.numberFireman;
  b.SetRunFireTime();
  town.world.audio().ClearHistory();
  town.gm->maxProcessQuest = -1;  // set again when the quest list is rebuilt

  town.Run(4.9f);
  EXPECT_EQ(b.buildState, BuildingState::burnt);
  town.Run(0.2f);
  EXPECT_EQ(b.buildState, BuildingState::light);
  EXPECT_FALSE(b.setFireTime);
  EXPECT_EQ(b.runTimeBurning, 0);
  EXPECT_EQ(town.world.audio().ClipsPlayed(), std::vector<std::string>{"BuildingFinish"});
  EXPECT_TRUE(town.gm->listRunProfit[b.indexRunProfit].isRun);
  EXPECT_TRUE(IsShown(b.effectConfettis));
  // The firemen put their guns down and celebrate before they vanish, a quarter second apart.
  ASSERT_EQ(b.myFireman.size(), 2u);
  for (auto& fireman : b.myFireman) {
    ASSERT_NE(fireman.Get(), nullptr);
    EXPECT_FALSE(IsShown(fireman.Get()->waterGun));
    EXPECT_TRUE(fireman.Get()->IsInvoking("SetDestroy"));
  }
  EXPECT_EQ(cheers, (std::vector<std::string>{"Walker", "Runner"}));
  for (PeopleManager* p : b.listPeoples) EXPECT_TRUE(p->IsInvoking("SetMoving")) << "cheers, then walks on";
  EXPECT_EQ(town.city->listQuest[0].currentValue, 1);
  EXPECT_EQ(town.city->listQuest[1].currentValue, 1);
  EXPECT_EQ(town.city->listQuest[2].currentValue, 0);
  EXPECT_EQ(town.city->listQuest[3].currentValue, 0);
  EXPECT_EQ(town.gm->maxProcessQuest, 4) << "the quest list is rebuilt";
  EXPECT_EQ(store.GetString(KeyQuestCurrent("City0", 1), ""), "1");
  // The firemen's entries stay: a building burns once in ordinary play.
  EXPECT_EQ(b.myFireman.size(), 2u);
  EXPECT_EQ(b.countFireman, 4);

  town.Run(2.0f);  // about 2.1 s after the fire went out
  EXPECT_EQ(b.myFireman[0].Get(), nullptr) << "the first is gone after two seconds";
  EXPECT_NE(b.myFireman[1].Get(), nullptr) << "the second a quarter second later";
  town.Run(1.1f);
  EXPECT_FALSE(IsShown(b.effectConfettis));
  // One second apart: the first onlooker walks on after three seconds, the second a second later.
  EXPECT_FALSE(b.listPeoples[0]->IsInvoking("SetMoving"));
  EXPECT_TRUE(b.listPeoples[1]->IsInvoking("SetMoving"));
}

// Ordinary play burns a building once; after the state button has brought it back to clean,
// a paid fire starts from nothing instead of being complete with no countdown to end it.
TEST_F(StateTest, PayingForASecondFireStartsFromAnEmptyCount) {
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(0);
  TitleBuilding& l = town.label(0);
  l.ButFire();
  for (int n = 0; n < 4; ++n) town.Arrive(*town.Unload(0));
  b.numberFiremanRegister = 4;
  town.Run(5.1f);
  ASSERT_EQ(b.buildState, BuildingState::light);
  l.ButChangeState();
  ASSERT_EQ(b.buildState, BuildingState::clean);
  EXPECT_EQ(b.countFireman, 4);  // the state button leaves the counters alone
  l.ButFire();
  EXPECT_EQ(b.buildState, BuildingState::burnt);
  EXPECT_EQ(b.countFireman, 0);
  EXPECT_EQ(b.numberFiremanRegister, 0);
  EXPECT_EQ(b.NumberSlotFireman(), 3);
  EXPECT_TRUE(b.myFireman.empty());
  EXPECT_EQ(store.GetInt("CountFireman0", -1), 0);
  EXPECT_EQ(store.GetString("IndexFireman0", "?"), "");
  EXPECT_EQ(l.numFireman->text, "x4");
}

TEST_F(StateTest, TutorialStepFiveEndsWhenItsBuildingIsSaved) {
  TownBuilder options = ShopStreet(store);
  options.Tutorial();
  Town town(options);
  town.Frame();
  town.gm->tutorialStep = 5;
  for (int i : {1, 0}) {
    BuildingManager& b = town.b(i);
    b.ChangeBuildingState(BuildingState::burnt);
    b.SetRunFireTime();
    town.Run(5.1f);
    EXPECT_EQ(b.buildState, BuildingState::light);
    EXPECT_EQ(town.gm->tutorialStep, i == 1 ? 5 : 6) << "building " << i;
  }
}

}  // namespace
}  // namespace buildings_test
