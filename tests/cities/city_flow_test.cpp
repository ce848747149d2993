// Showing a city, finishing it (sign, badge, guide), moving on, and reopening visited cities
// from the global map.
#include <gtest/gtest.h>

#include "game/cities/city_flow.h"
#include "game/core/save_keys.h"
#include "game/rewards/rewards.h"
#include "support/town_builder.h"

namespace cities_test {
namespace {

using namespace testtown;

// Cities in a row on the shop street, launched on one save.
struct CityFlow : TownTest {
  CityFlow() { plan = CityStreet(memory); }
};

// Three cities; every quest of the first two is one claim away.
void ThreeCities(TownBuilder& plan) {
  plan.quests = {{Q(TypeQuest::CallFiretruck, 1, 1), Q(TypeQuest::CallFiretruck, 1, 1)},
                 {Q(TypeQuest::CallFiretruck, 1, 1)},
                 {Q(TypeQuest::CallFiretruck, 1, 1)}};
}

TEST_F(CityFlow, LoadingShowsTheCityAndReportsProgress) {
  ThreeCities(plan);
  plan.quests[0][0].isDone = 1;
  store().SetFloat(KeyPointXLevelMap(0), 12);
  store().SetFloat(KeyPointZLevelMap(0), -7);
  Launch();
  EXPECT_TRUE(gm->listLevelMap[0]->activeSelf());
  EXPECT_FALSE(gm->listLevelMap[1]->activeSelf());
  EXPECT_TRUE(gm->listLevelTitle[0]->activeSelf());
  EXPECT_FALSE(gm->listLevelTitle[2]->activeSelf());
  EXPECT_EQ(gm->textMap->text, "Street 0");
  EXPECT_EQ(store().GetInt(KeyUnlockLevelMap(0), 0), 1);
  EXPECT_EQ(store().GetInt(KeyUnlockLevelMap(1), 0), 0);
  EXPECT_EQ(rig->object()->position().x, 12);
  EXPECT_EQ(rig->object()->position().z, -7);
  ASSERT_EQ(Count("progress"), 1);
  EXPECT_EQ(town->analytics.events().front().params,
            (engine::AnalyticsParams{{"level", "1"}, {"status", "1/2"}}));
}

TEST_F(CityFlow, FinishingTheFirstCityAwardsItsBadgeThenGuidesToTheNext) {
  ThreeCities(plan);
  Launch();
  Rewards::Of(*gm).ClaimQuest(0);
  EXPECT_FALSE(town->sign->activeSelf());
  Rewards::Of(*gm).ClaimQuest(1);
  EXPECT_TRUE(town->sign->activeSelf());
  EXPECT_TRUE(town->lockAll->activeSelf());
  EXPECT_EQ(store().GetInt(kKeyIndexBadge, -1), 0);

  Run(1.4f);
  EXPECT_NE(gm->iconBadge->sprite, "Badge0");
  Run(0.2f);
  EXPECT_EQ(gm->iconBadge->sprite, "Badge0");
  EXPECT_TRUE(Played("NewStreet"));
  EXPECT_TRUE(town->lockAll->activeSelf());  // the first city keeps input locked for the guide
  Run(2.8f);
  EXPECT_FALSE(town->nextLevel->activeSelf());
  Run(0.3f);
  EXPECT_TRUE(town->nextLevel->activeSelf());
  EXPECT_FALSE(town->lockAll->activeSelf());

  // The change-city button now moves on.
  game::CityFlow::Of(*gm).ButChangeLevelMap();
  EXPECT_EQ(gm->indexLevelMap, 1);
  EXPECT_FALSE(town->sign->activeSelf());
  EXPECT_FALSE(town->nextLevel->activeSelf());
  EXPECT_EQ(gm->listShowNewMap[0], 1);
  EXPECT_EQ(store().GetInt(KeyNewMap(0), 0), 1);
  EXPECT_EQ(store().GetInt(KeyUnlockLevelMap(1), 0), 1);
  EXPECT_EQ(store().GetInt(kKeyIndexLevelMap, 0), 1);
  EXPECT_EQ(gm->textMap->text, "Street 1");
  EXPECT_EQ(LastEvent().params, (engine::AnalyticsParams{{"level", "2"}, {"status", "0/1"}}));
  EXPECT_FALSE(town->globalMapObject->activeSelf());

  // A restart goes on in the new city.
  Restart();
  EXPECT_EQ(gm->indexLevelMap, 1);
  EXPECT_EQ(gm->iconBadge->sprite, "Badge0");
}

TEST_F(CityFlow, LaterCitiesUnlockInputWithTheBadgeAndTheLastShowsNoSign) {
  ThreeCities(plan);
  store().SetInt(kKeyIndexLevelMap, 1);
  store().SetInt(KeyUnlockLevelMap(0), 1);
  store().SetInt(KeyNewMap(0), 1);
  Launch();
  Rewards::Of(*gm).ClaimQuest(0);
  EXPECT_TRUE(town->sign->activeSelf());
  Run(1.6f);
  EXPECT_EQ(gm->iconBadge->sprite, "Badge1");
  EXPECT_FALSE(town->lockAll->activeSelf());
  Run(3.5f);
  EXPECT_FALSE(town->nextLevel->activeSelf());  // the guide is the first city's only

  game::CityFlow::Of(*gm).ButChangeLevelMap();  // the sign is shown: on to the last city
  EXPECT_EQ(gm->indexLevelMap, 2);
  Rewards::Of(*gm).ClaimQuest(0);
  EXPECT_FALSE(town->sign->activeSelf());
  EXPECT_FALSE(town->lockAll->activeSelf());
  EXPECT_EQ(store().GetInt(kKeyIndexBadge, -1), 1);
}

TEST_F(CityFlow, AFinishedCityWhoseSignWasUsedAwardsNoBadgeAgain) {
  ThreeCities(plan);
  plan.quests[0][0].isDone = 1;
  plan.quests[0][1].isDone = 1;
  Launch();  // finished but never left: the sign comes back at start
  EXPECT_TRUE(town->sign->activeSelf());
  Run(5);  // badge and guide; input is locked until then
  game::CityFlow::Of(*gm).ButChangeLevelMap();
  ASSERT_EQ(gm->indexLevelMap, 1);

  // Back to the first city through the map: nothing is awarded there again.
  game::CityFlow::Of(*gm).ButChangeLevelMap();
  ASSERT_TRUE(town->globalMapObject->activeSelf());
  town->globalMap->ButOpenLevelMap(0);
  EXPECT_EQ(gm->indexLevelMap, 0);
  EXPECT_FALSE(town->sign->activeSelf());
  EXPECT_FALSE(town->lockAll->activeSelf());
}

TEST_F(CityFlow, GlobalMapReopensVisitedCitiesOnly) {
  ThreeCities(plan);
  store().SetInt(KeyUnlockLevelMap(1), 1);
  Launch();
  // Neither guide nor sign: the button opens the map.
  game::CityFlow::Of(*gm).ButChangeLevelMap();
  EXPECT_TRUE(town->globalMapObject->activeSelf());
  engine::Image* first = town->globalMap->listLevelShow[0];
  engine::Image* second = town->globalMap->listLevelShow[1];
  engine::Image* third = town->globalMap->listLevelShow[2];
  EXPECT_FALSE(first->object()->Child(0)->activeSelf());
  EXPECT_TRUE(first->object()->Child(1)->activeSelf());
  EXPECT_EQ(first->color, town->globalMap->colorSelect);
  EXPECT_FALSE(second->object()->Child(0)->activeSelf());
  EXPECT_FALSE(second->object()->Child(1)->activeSelf());
  EXPECT_EQ(second->color, town->globalMap->colorUnselect);
  EXPECT_TRUE(third->object()->Child(0)->activeSelf());
  EXPECT_EQ(third->color, town->globalMap->colorUnselect);

  const int loads = Count("progress");
  town->globalMap->ButOpenLevelMap(2);  // locked
  EXPECT_EQ(gm->indexLevelMap, 0);
  EXPECT_TRUE(town->globalMapObject->activeSelf());
  EXPECT_EQ(Count("progress"), loads);

  store().SetFloat(KeyPointXLevelMap(1), 5);
  town->globalMap->ButOpenLevelMap(1);
  EXPECT_EQ(gm->indexLevelMap, 1);
  EXPECT_FALSE(town->globalMapObject->activeSelf());
  EXPECT_TRUE(Played("CloseBox"));
  EXPECT_EQ(rig->object()->position().x, 5);

  // The current city opens again and is loaded again.
  game::CityFlow::Of(*gm).ButChangeLevelMap();
  town->globalMap->ButOpenLevelMap(1);
  EXPECT_EQ(Count("progress"), loads + 2);
  EXPECT_EQ(LastEvent().params.at("level"), "2");
}

TEST_F(CityFlow, AnUnvisitedCityStartsAtTheOrigin) {
  ThreeCities(plan);
  store().SetFloat(KeyPointXLevelMap(0), 9);
  store().SetInt(KeyUnlockLevelMap(2), 1);
  Launch();
  game::CityFlow::Of(*gm).ChangeLevelMapIndex(2);
  EXPECT_EQ(rig->object()->position().x, 0);
  EXPECT_EQ(rig->object()->position().z, 0);
  game::CityFlow::Of(*gm).ChangeLevelMapIndex(7);  // no such city
  EXPECT_EQ(gm->indexLevelMap, 2);
}

}  // namespace
}  // namespace cities_test
