// Showing a city, finishing it (sign, badge, guide), moving on, and reopening visited cities
// from the global map.
#include <gtest/gtest.h>

#include "cities/city_game.h"
#include "game/core/save_keys.h"
#include "game/cities/city_flow.h"
#include "game/rewards/rewards.h"

namespace cities_test {
namespace {

using CityFlow = CityGame;

// Three cities; every quest of the first two is one claim away.
void ThreeCities(CitySetup& setup) {
  setup.quests = {{Q(TypeQuest::CallFiretruck, 1, 1), Q(TypeQuest::CallFiretruck, 1, 1)},
                  {Q(TypeQuest::CallFiretruck, 1, 1)},
                  {Q(TypeQuest::CallFiretruck, 1, 1)}};
}

TEST_F(CityFlow, LoadingShowsTheCityAndReportsProgress) {
  ThreeCities(setup);
  setup.quests[0][0].isDone = 1;
  store.SetFloat(KeyPointXLevelMap(0), 12);
  store.SetFloat(KeyPointZLevelMap(0), -7);
  Launch();
  EXPECT_TRUE(gm().listLevelMap[0]->activeSelf());
  EXPECT_FALSE(gm().listLevelMap[1]->activeSelf());
  EXPECT_TRUE(gm().listLevelTitle[0]->activeSelf());
  EXPECT_FALSE(gm().listLevelTitle[2]->activeSelf());
  EXPECT_EQ(gm().textMap->text, "Street 0");
  EXPECT_EQ(store.GetInt(KeyUnlockLevelMap(0), 0), 1);
  EXPECT_EQ(store.GetInt(KeyUnlockLevelMap(1), 0), 0);
  EXPECT_EQ(camera->object()->position().x, 12);
  EXPECT_EQ(camera->object()->position().z, -7);
  ASSERT_EQ(Count("progress"), 1);
  EXPECT_EQ(town->analytics.events().front().params,
            (engine::AnalyticsParams{{"level", "1"}, {"status", "1/2"}}));
}

TEST_F(CityFlow, FinishingTheFirstCityAwardsItsBadgeThenGuidesToTheNext) {
  ThreeCities(setup);
  Launch();
  Rewards::Of(gm()).ClaimQuest(0);
  EXPECT_FALSE(sign->activeSelf());
  Rewards::Of(gm()).ClaimQuest(1);
  EXPECT_TRUE(sign->activeSelf());
  EXPECT_TRUE(lockAll->activeSelf());
  EXPECT_EQ(store.GetInt(kKeyIndexBadge, -1), 0);

  Run(1.4f);
  EXPECT_NE(gm().iconBadge->sprite, "Badge0");
  Run(0.2f);
  EXPECT_EQ(gm().iconBadge->sprite, "Badge0");
  EXPECT_TRUE(Played("NewStreet"));
  EXPECT_TRUE(lockAll->activeSelf());  // the first city keeps input locked for the guide
  Run(2.8f);
  EXPECT_FALSE(nextLevel->activeSelf());
  Run(0.3f);
  EXPECT_TRUE(nextLevel->activeSelf());
  EXPECT_FALSE(lockAll->activeSelf());

  // The change-city button now moves on.
  game::CityFlow::Of(gm()).ButChangeLevelMap();
  EXPECT_EQ(gm().indexLevelMap, 1);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_FALSE(nextLevel->activeSelf());
  EXPECT_EQ(gm().listShowNewMap[0], 1);
  EXPECT_EQ(store.GetInt(KeyNewMap(0), 0), 1);
  EXPECT_EQ(store.GetInt(KeyUnlockLevelMap(1), 0), 1);
  EXPECT_EQ(store.GetInt(kKeyIndexLevelMap, 0), 1);
  EXPECT_EQ(gm().textMap->text, "Street 1");
  EXPECT_EQ(LastEvent().params, (engine::AnalyticsParams{{"level", "2"}, {"status", "0/1"}}));
  EXPECT_FALSE(globalMapObject->activeSelf());

  // A restart goes on in the new city.
  Restart();
  EXPECT_EQ(gm().indexLevelMap, 1);
  EXPECT_EQ(gm().iconBadge->sprite, "Badge0");
}

TEST_F(CityFlow, LaterCitiesUnlockInputWithTheBadgeAndTheLastShowsNoSign) {
  ThreeCities(setup);
  store.SetInt(kKeyIndexLevelMap, 1);
  store.SetInt(KeyUnlockLevelMap(0), 1);
  store.SetInt(KeyNewMap(0), 1);
  Launch();
  Rewards::Of(gm()).ClaimQuest(0);
  EXPECT_TRUE(sign->activeSelf());
  Run(1.6f);
  EXPECT_EQ(gm().iconBadge->sprite, "Badge1");
  EXPECT_FALSE(lockAll->activeSelf());
  Run(3.5f);
  EXPECT_FALSE(nextLevel->activeSelf());  // the guide is the first city's only

  game::CityFlow::Of(gm()).ButChangeLevelMap();  // the sign is shown: on to the last city
  EXPECT_EQ(gm().indexLevelMap, 2);
  Rewards::Of(gm()).ClaimQuest(0);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_FALSE(lockAll->activeSelf());
  EXPECT_EQ(store.GetInt(kKeyIndexBadge, -1), 1);
}

TEST_F(CityFlow, AFinishedCityWhoseSignWasUsedAwardsNoBadgeAgain) {
  ThreeCities(setup);
  setup.quests[0][0].isDone = 1;
  setup.quests[0][1].isDone = 1;
  Launch();  // finished but never left: the sign comes back at start
  EXPECT_TRUE(sign->activeSelf());
  Run(5);  // badge and guide; input is locked until then
  game::CityFlow::Of(gm()).ButChangeLevelMap();
  ASSERT_EQ(gm().indexLevelMap, 1);

  // Back to the first city through the map: nothing is awarded there again.
  game::CityFlow::Of(gm()).ButChangeLevelMap();
  ASSERT_TRUE(globalMapObject->activeSelf());
  globalMap->ButOpenLevelMap(0);
  EXPECT_EQ(gm().indexLevelMap, 0);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_FALSE(lockAll->activeSelf());
}

TEST_F(CityFlow, GlobalMapReopensVisitedCitiesOnly) {
  ThreeCities(setup);
  store.SetInt(KeyUnlockLevelMap(1), 1);
  Launch();
  // Neither guide nor sign: the button opens the map.
  game::CityFlow::Of(gm()).ButChangeLevelMap();
  EXPECT_TRUE(globalMapObject->activeSelf());
  engine::Image* first = globalMap->listLevelShow[0];
  engine::Image* second = globalMap->listLevelShow[1];
  engine::Image* third = globalMap->listLevelShow[2];
  EXPECT_FALSE(first->object()->Child(0)->activeSelf());
  EXPECT_TRUE(first->object()->Child(1)->activeSelf());
  EXPECT_EQ(first->color, globalMap->colorSelect);
  EXPECT_FALSE(second->object()->Child(0)->activeSelf());
  EXPECT_FALSE(second->object()->Child(1)->activeSelf());
  EXPECT_EQ(second->color, globalMap->colorUnselect);
  EXPECT_TRUE(third->object()->Child(0)->activeSelf());
  EXPECT_EQ(third->color, globalMap->colorUnselect);

  const int loads = Count("progress");
  globalMap->ButOpenLevelMap(2);  // locked
  EXPECT_EQ(gm().indexLevelMap, 0);
  EXPECT_TRUE(globalMapObject->activeSelf());
  EXPECT_EQ(Count("progress"), loads);

  store.SetFloat(KeyPointXLevelMap(1), 5);
  globalMap->ButOpenLevelMap(1);
  EXPECT_EQ(gm().indexLevelMap, 1);
  EXPECT_FALSE(globalMapObject->activeSelf());
  EXPECT_TRUE(Played("CloseBox"));
  EXPECT_EQ(camera->object()->position().x, 5);

  // The current city opens again and is loaded again.
  game::CityFlow::Of(gm()).ButChangeLevelMap();
  globalMap->ButOpenLevelMap(1);
  EXPECT_EQ(Count("progress"), loads + 2);
  EXPECT_EQ(LastEvent().params.at("level"), "2");
}

TEST_F(CityFlow, AnUnvisitedCityStartsAtTheOrigin) {
  ThreeCities(setup);
  store.SetFloat(KeyPointXLevelMap(0), 9);
  store.SetInt(KeyUnlockLevelMap(2), 1);
  Launch();
  game::CityFlow::Of(gm()).ChangeLevelMapIndex(2);
  EXPECT_EQ(camera->object()->position().x, 0);
  EXPECT_EQ(camera->object()->position().z, 0);
  game::CityFlow::Of(gm()).ChangeLevelMapIndex(7);  // no such city
  EXPECT_EQ(gm().indexLevelMap, 2);
}

}  // namespace
}  // namespace cities_test
