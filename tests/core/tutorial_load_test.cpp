// The tutorial steps, the load order of cities, roster and buildings, and the state dump.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/buildings/building_manager.h"
#include "game/cities/level_map.h"
#include "game/core/save_keys.h"
#include "game/dump.h"
#include "support/town_builder.h"

using namespace testtown;
using game::GameManager;

namespace {

TEST_F(CoreTest, NineteenStepsOneByOneThenTheFinishEvents) {
  Launch();
  Frames(1);
  ASSERT_EQ(gm->tutorialStep, 1);
  for (int n = 1; n <= 19; ++n) {
    SCOPED_TRACE(n);
    // By name, as the buttons on the boxes and the other parts' handlers reach them.
    ASSERT_TRUE(gm->SendCall("ButTutorialStep" + std::to_string(n)));
    EXPECT_FALSE(ui.tutorialBoxes[n - 1]->activeSelf());
    if (n < 19) {
      EXPECT_EQ(gm->tutorialStep, n + 1);
      EXPECT_TRUE(ui.tutorialBoxes[n]->activeSelf());
      EXPECT_FALSE(ui.listButSide->activeSelf());
    }
    EXPECT_EQ(CountSound(gm->clipNextGuide), n);
  }
  EXPECT_EQ(gm->tutorialStep, 0);
  EXPECT_TRUE(ui.listButSide->activeSelf());
  EXPECT_TRUE(ui.listButSetting->activeSelf());

  // One "Tutorial" event per step start, numbered in order, then the two finishing events.
  const std::vector<std::string> sent = EventValues("Tutorial", "Step");
  ASSERT_EQ(sent.size(), 20u);
  for (int n = 1; n <= 20; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d - ", n);
    EXPECT_TRUE(sent[n - 1].starts_with(number)) << sent[n - 1];
  }
  EXPECT_EQ(sent[1], "02 - Show how to burning");
  EXPECT_EQ(sent[5], "06 - Show how to get reward after fire fighting");
  EXPECT_EQ(sent[13], "14 - Show how to auto earning");
  EXPECT_EQ(sent[18], "19 - Show where to close upgrade fireman");
  EXPECT_EQ(sent[19], "20 - Finish tutorials");
  const auto& events = analytics.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].name, "Tutorial");
  EXPECT_EQ(events.back().name, "tutorial_finish");
  EXPECT_EQ(events.back().params, (engine::AnalyticsParams{{"finish", "20 - Finish tutorials"}}));

  // Steps are not saved: quitting mid-tutorial means the next launch has none.
  Quit();
  Launch();
  Frames(1);
  EXPECT_EQ(gm->tutorialStep, 0);
}

// The buttons on the welcome box and the step 14 box reach their step methods by name.
TEST_F(CoreTest, TutorialStepsAreCallableByName) {
  Launch();
  Frames(1);
  EXPECT_TRUE(gm->SendCall("ButTutorialStep1"));
  EXPECT_EQ(gm->tutorialStep, 2);
  for (const char* name : {"ButXIncome", "ButCloseBoxComeBack", "ButX2DiamondComeBack", "ButX2WatchAdComeBack",
                           "ButMusicChange", "ButSoundChange", "ButRemoveAd", "ResetSaveData", "ButTutorialStep14",
                           "ButTutorialStep19"})
    EXPECT_TRUE(gm->HasCall(name)) << name;
}

// Two cities with a building each: the roster loads before the buildings (a building's
// automatic collection depends on its manager's saved level), every city's quests and
// buildings load in list order, and the saved city is shown.
TEST_F(CoreTest, CreationLoadsRosterThenEveryCityInOrder) {
  std::vector<game::LevelMap*> cities;
  std::vector<game::BuildingManager*> buildings;
  extraScene = [&](engine::World& w, GameManager& g) {
    game::ManagerCharacter manager;
    manager.level = 1;
    g.listManager = {manager};
    for (int c = 0; c < 2; ++c) {
      engine::Object* cityObject = w.Create("City" + std::to_string(c));
      auto* city = cityObject->AddComponent<game::LevelMap>();
      city->listQuest.resize(1);
      auto* building = w.Create("Building", cityObject)->AddComponent<game::BuildingManager>();
      building->idBuilding = 10 + c;
      building->idManager = c == 1 ? 0 : -1;
      city->levelBuildings = {building};
      g.listLevelMap.push_back(cityObject);
      cities.push_back(city);
      buildings.push_back(building);
    }
  };
  store().SetInt("ManagerLevel0", 5);
  store().SetInt("BuildingState11", 2);
  store().SetString("QuestCity10Current", "42");
  store().SetInt("IndexLevelMap", 1);
  Launch();
  ASSERT_EQ(gm->listRunProfit.size(), 2u);
  EXPECT_EQ(buildings[0]->indexRunProfit, 0);
  EXPECT_EQ(buildings[1]->indexRunProfit, 1);
  EXPECT_FALSE(gm->listRunProfit[0].isRun);  // clean
  EXPECT_TRUE(gm->listRunProfit[1].isRun);   // light
  EXPECT_TRUE(gm->listRunProfit[1].isAuto);  // the manager's saved level 5 was known
  EXPECT_EQ(cities[1]->listQuest[0].currentValue, 42);
  EXPECT_EQ(gm->indexLevelMap, 1);
  EXPECT_EQ(gm->GetCurrentCity(), cities[1]);
  EXPECT_EQ(gm->listShowNewMap, (std::vector<int>{0, 0}));

  // A saved city index beyond the list falls back to the scene's.
  Quit();
  store().SetInt("IndexLevelMap", 7);
  cities.clear();
  buildings.clear();
  Launch();
  EXPECT_EQ(gm->indexLevelMap, 0);
}

TEST_F(CoreTest, DumpShowsWalletTutorialPanelsTextsAndStore) {
  Launch();
  Frames(1);
  const nlohmann::json dump = game::DumpGame(*world);
  EXPECT_EQ(dump["wallet"]["totalMoney"], "10000");
  EXPECT_EQ(dump["wallet"]["moneyOffset"], "0");
  EXPECT_EQ(dump["wallet"]["totalWheel"], 0);
  EXPECT_EQ(dump["indexLevelMap"], 0);
  EXPECT_EQ(dump["tutorialStep"], 1);
  EXPECT_EQ(dump["panels"]["boxWelcome"], true);
  EXPECT_EQ(dump["panels"]["boxComeBack"], false);
  EXPECT_EQ(dump["texts"]["Canvas/TotalMoney"], "10.0K");
  EXPECT_EQ(dump["store"]["TotalMoney"], "10000");
  EXPECT_EQ(dump["store"]["NumberPlayGame"], 1);
}

}  // namespace

namespace {

// Saves written by one version must be read by the next: the key names are fixed.
TEST(SaveKeys, IndicesInPlainDecimalAndQuestKeysWithTheCityName) {
  const std::pair<std::string, std::string> cases[] = {
      {game::KeyUnlockLevelMap(12), "UnlockLevelMap12"}, {game::KeyNewMap(0), "NewMap0"},
      {game::KeyPointXLevelMap(3), "PointXLevelMap3"},   {game::KeyPointZLevelMap(3), "PointZLevelMap3"},
      {game::KeyQuestCurrent("Street", 10), "QuestStreet10Current"},
      {game::KeyQuestIsDone("Street", 2), "QuestStreet2IsDone"},
      {game::KeyManagerLevel(7), "ManagerLevel7"},       {game::KeyManagerStar(7), "ManagerStar7"},
      {game::KeyManagerUnlock(7), "ManagerUnlock7"},     {game::KeyBuildingState(105), "BuildingState105"},
      {game::KeyBuildingLevel(0), "BuildingLevel0"},     {game::KeyIDManager(4), "IDManager4"},
      {game::KeyCountFireman(4), "CountFireman4"},       {game::KeyIndexFireman(4), "IndexFireman4"},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(key, expected);
}

}  // namespace
