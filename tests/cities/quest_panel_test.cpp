// The quest panel: which quests get rows, what a row shows, the cheap money refresh, typed
// progress refreshing the panel and the row's "go" button.
#include <gtest/gtest.h>

#include "game/buildings/building_manager.h"
#include "game/cities/quest_dump.h"
#include "game/rewards/rewards.h"
#include "support/town_builder.h"

namespace cities_test {
namespace {

using namespace testtown;

// Cities in a row on the shop street, launched on one save.
struct QuestPanel : TownTest {
  // Only the plan is set here. The town is built by Launch(), so each test fills in its quests and
  // buildings first and launches afterwards.
  QuestPanel() { plan = CityStreet(memory); }
};

TEST_F(QuestPanel, ShowsTheFirstThreeOpenQuestsAndTheNextOneAfterAClaim) {
  // The outer list holds one quest list per city, the second being empty. Quest 1 is the only one
  // whose count has reached its target, so it is the one that can be claimed below.
  plan.quests = {{Q(TypeQuest::CallFiretruck, 5, 0), Q(TypeQuest::CallFiretruck, 5, 5),
                  Q(TypeQuest::CallFiretruck, 5, 0), Q(TypeQuest::CallFiretruck, 5, 0),
                  Q(TypeQuest::CallFiretruck, 5, 0)},
                 {}};
  Launch();
  EXPECT_EQ(town->ShownQuests(), (std::vector<int>{0, 1, 2}));
  // The header counts claimed quests, not complete ones: quest 1 already stands at 5/5 and the
  // header still says 0 of 5.
  EXPECT_EQ(gm->textProcessQuest->text, "0/5");
  // Rows are named after their quest and stack downwards.
  ASSERT_EQ(town->QuestRows().size(), 3u);
  EXPECT_EQ(town->QuestRows()[1]->object()->name(), "Row1");
  EXPECT_LT(town->QuestRows()[1]->object()->GetComponent<engine::RectTransform>()->anchoredPosition().y,
            town->QuestRows()[0]->object()->GetComponent<engine::RectTransform>()->anchoredPosition().y);

  // The claimed quest leaves the panel and quest 3 moves up into the free third place, so the
  // order by index holds: 0, 2, 3.
  Rewards::Of(*gm).ClaimQuest(1);
  EXPECT_EQ(town->ShownQuests(), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(gm->currentProcessQuest, 1);
  EXPECT_EQ(gm->textProcessQuest->text, "1/5");
  // One claimed quest of five fills 1/5 = 0.2 of the bar.
  EXPECT_FLOAT_EQ(gm->imgProcessQuest->fillAmount, 0.2f);
  town->Frame();  // the old rows are freed at the frame's end
  // Three rows plus the template make 4. Counted before the frame ends, the replaced rows would
  // still be among the children.
  EXPECT_EQ(town->questRows->ChildCount(), 4);
  EXPECT_FALSE(town->questRows->Child(0)->activeSelf());  // the template stays hidden
}

TEST_F(QuestPanel, RowTextBarAndGroupFollowTheQuest) {
  struct Case {
    TypeQuest type;
    int64_t current, target;
    std::string text;
    float fill;
    bool complete;
  };
  // The fill is current/target held within 0 and 1: 1500/1000000 gives 0.0015, 7/5 gives 1 and
  // -4/10 gives 0. The text shows the held value too, so 7 of 5 reads "5/5".
  const std::vector<Case> cases = {
      {TypeQuest::CollectMoney, 1500, 1000000, "1.5K/1.00M", 0.0015f, false},
      {TypeQuest::CollectGold, 0, 50, "0/50", 0, false},
      {TypeQuest::CallFiretruck, 7, 5, "5/5", 1, true},  // counting runs past the target
      {TypeQuest::ExtinguishFire, 1, 1, "1/1", 1, true},
      {TypeQuest::UpgradeBuilding, -4, 10, "0/10", 0, false},  // a damaged save
  };
  plan.quests = {{}, {}};
  for (const Case& c : cases) {
    // Replacing the whole list leaves one quest per case, so the row to look at is the one at
    // index 0 after the new launch.
    plan.quests[0].assign(1, Q(c.type, c.target, c.current));
    Launch();
    ASSERT_EQ(town->QuestRows().size(), 1u);
    QuestShow& row = *town->QuestRows()[0];
    SCOPED_TRACE(row.textProcess->text);
    EXPECT_EQ(row.textProcess->text, c.text);
    EXPECT_NEAR(row.processQuest->fillAmount, c.fill, 1e-6);
    EXPECT_EQ(row.objComplete->activeSelf(), c.complete);
    // The two parts of a row exclude each other: either the progress or the complete mark is
    // shown.
    EXPECT_EQ(row.objProcess->activeSelf(), !c.complete);
    EXPECT_EQ(row.typeQuest, c.type);
    EXPECT_EQ(row.iconQuest->sprite, "Icon");
    EXPECT_EQ(row.iconDone->sprite, "Icon");
  }
}

TEST_F(QuestPanel, UpdateQuestRefreshesOnlyTheFirstMoneyRowInProgress) {
  plan.quests = {{Q(TypeQuest::CollectMoney, 100, 100), Q(TypeQuest::CollectMoney, 1000, 0),
                  Q(TypeQuest::CollectMoney, 1000, 0)},
                 {}};
  Launch();
  // The values are written straight into the quests, past the counting function, so the rows keep
  // their old text until something refreshes them.
  town->City(0).listQuest[1].currentValue = 400;
  town->City(0).listQuest[2].currentValue = 1000;
  // Row 0 is passed over as complete and row 1 is refreshed. The refresh ends there, which is why
  // row 2 keeps its "0" although its quest already holds 1000.
  gm->UpdateQuest();
  EXPECT_EQ(town->QuestRows()[0]->textProcess->text, "100/100");  // complete: skipped
  EXPECT_EQ(town->QuestRows()[1]->textProcess->text, "400/1.0K");
  EXPECT_EQ(town->QuestRows()[2]->textProcess->text, "0/1.0K");  // catches up at the next rebuild
  gm->ShowQuest();
  EXPECT_EQ(town->QuestRows()[2]->textProcess->text, "1.0K/1.0K");
  EXPECT_TRUE(town->QuestRows()[2]->objComplete->activeSelf());
}

TEST_F(QuestPanel, TypedProgressElsewhereRebuildsThePanel) {
  // Both cities get the same type of quest, so progress that leaked into the other city would show
  // in its count.
  plan.quests = {{Q(TypeQuest::BurningBuilding, 2)}, {Q(TypeQuest::BurningBuilding, 2)}};
  Launch();
  CountQuestProgress(*gm, TypeQuest::BurningBuilding, 0, 1);
  EXPECT_EQ(town->QuestRows()[0]->textProcess->text, "1/2");
  EXPECT_EQ(town->City(1).listQuest[0].currentValue, 0);  // only the current city counts

  const nlohmann::json quests = DumpQuests(*world);
  ASSERT_EQ(quests.size(), 2u);
  EXPECT_EQ(quests[0], (nlohmann::json{{"city", 0}, {"index", 0}, {"typeQuest", "BurningBuilding"},
                                       {"currentValue", 1}, {"targetValue", 2}, {"isDone", 0}}));
  // The dump covers the other city as well, not just the current one.
  EXPECT_EQ(quests[1]["city"], 1);
}

TEST_F(QuestPanel, GoButtonPointsTheCameraAtTheTargetOrABuildingOfTheRightState) {
  plan.buildings = 3;
  plan.quests = {{Q(TypeQuest::BurningBuilding, 1), Q(TypeQuest::ExtinguishFire, 1), Q(TypeQuest::CollectMoney, 1)},
                 {}};
  Launch();
  town->b(0).ChangeBuildingState(BuildingState::light);  // building 1 is the first clean one
  town->b(2).ChangeBuildingState(BuildingState::light);
  QuestShow& burn = *town->QuestRows()[0];
  QuestShow& extinguish = *town->QuestRows()[1];
  QuestShow& money = *town->QuestRows()[2];

  // During this tutorial step the button must do nothing: no camera move and no target remembered
  // on the row.
  gm->tutorialStep = 4;
  burn.MoveToTarget();
  EXPECT_FALSE(rig->isMovePoint);
  EXPECT_EQ(burn.pointTarget, nullptr);

  gm->tutorialStep = 0;
  burn.MoveToTarget();
  EXPECT_EQ(burn.pointTarget, town->b(1).object());
  EXPECT_TRUE(rig->isMovePoint);
  EXPECT_FLOAT_EQ(rig->targetMovePoint().x, town->b(1).object()->position().x);

  // The press before left the flag set. Without this reset the check below could not tell whether
  // these two presses moved the camera.
  rig->isMovePoint = false;
  extinguish.MoveToTarget();  // nothing burns
  money.MoveToTarget();       // no place to go
  EXPECT_FALSE(rig->isMovePoint);
  EXPECT_EQ(extinguish.pointTarget, nullptr);

  // A quest's own point wins.
  town->City(0).listQuest[2].pointTarget = town->b(2).object();
  // The rows are built anew to take up the quest's point, so row 2 is fetched again instead of
  // using the earlier reference. The same money quest had nowhere to go before, so the target can
  // come only from that point.
  gm->ShowQuest();
  town->QuestRows()[2]->MoveToTarget();
  EXPECT_FLOAT_EQ(rig->targetMovePoint().x, town->b(2).object()->position().x);
}

}  // namespace
}  // namespace cities_test
