// The building's income and cycle formulas, the income record it keeps up to date, the earn
// button and what collecting pays, and manager placement.
#include <gtest/gtest.h>

#include "game/core/run_time_profit.h"
#include "game/core/scene_helpers.h"
#include "support/town_builder.h"

namespace buildings_test {
using namespace testtown;
namespace {

// Checks how level, base profit and the assigned manager turn into cycle length and income, and
// follows those values into the run record, the label, the player's money and the store. Setup
// that loading must see goes into the store or the Before hook ahead of constructing the Town;
// later changes are written straight to fields and then spread by an Update call, a frame or a
// tap. A building points to its manager by index in gm->listManager, with -1 for none, and to its
// record by index in gm->listRunProfit. Loops that build several towns give each one its own
// store, so no saved state leaks between cases.
struct IncomeTest : ::testing::Test {
  engine::MemoryStore store;
};

TEST_F(IncomeTest, CycleLengthFollowsLevelAndStarsAndNeverDropsBelowOneSecond) {
  struct Case {
    float timeCooldown;
    int level;
    int star;  // -1: no manager
    float expected;
  };
  // Each level above the first takes a flat 0.2 s off, not a percentage: 1.1 s at level 2 gives
  // 0.9, raised to 1, where two percent off would leave 1.078. Level 46 lands exactly on the
  // floor, 10 - 45 x 0.2 = 1. In the ten-second rows each star takes another 3 s, so level 11 with
  // two stars is 10 - 2 - 6 = 2, and a third star would go negative without the floor.
  const Case cases[] = {
      {10, 1, -1, 10},  {10, 2, -1, 9.8f}, {10, 11, -1, 8},  {10, 46, -1, 1},   {10, 1000, -1, 1},
      {10, 11, 2, 2},   {10, 11, 3, 1},    {10, 1, 50, 1},   {1.1f, 2, -1, 1},  {0.5f, 1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.timeCooldown << " s, level " << c.level << ", stars " << c.star);
    engine::MemoryStore fresh;
    TownBuilder options = ShopStreet(fresh);
    options.Before([&](Town& t) { t.gm->listManager = {Manager("10", 1, c.star < 0 ? 0 : c.star, "Head")}; });
    Town town(options);
    BuildingManager& b = town.b(0);
    b.timeCooldown = c.timeCooldown;
    // The list holds a manager even in the rows without one; only idManager decides whether its
    // stars count.
    b.idManager = c.star < 0 ? -1 : 0;
    EXPECT_NEAR(b.GetTimeCooldow(c.level), c.expected, 1e-5);
  }
}

TEST_F(IncomeTest, IncomeIsProfitTimesLevelPlusTheManagersShare) {
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) {
    t.gm->listManager = {Manager("40", 3, 0, "Head")};
    t.b(0).profitBuilding = "123456789012345678901234567890";
  });
  Town town(options);
  BuildingManager& b = town.b(0);
  EXPECT_EQ(b.GetMoneyIncome(1), "123456789012345678901234567890");
  // Thirty digits do not fit a 64-bit integer, so an exact product here shows that the income is
  // computed on the digit string and not through a numeric type that would overflow or round.
  EXPECT_EQ(b.GetMoneyIncome(3), "370370367037037036703703703670");
  b.profitBuilding = "100";
  b.levelBuilding = 2;
  EXPECT_EQ(b.GetBuildingIncome(), "200");
  b.idManager = 0;
  EXPECT_EQ(b.GetBuildingIncome(), "320");  // 200 + 40 x level 3
  EXPECT_EQ(b.GetMoneyUpgrade(10), "5000");
}

TEST_F(IncomeTest, AutoEarnFromTheManagerLevelOnward) {
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) { t.gm->listManager = {Manager("10", 1, 0, "A"), Manager("10", 2, 0, "B")}; });
  Town town(options);
  BuildingManager& b = town.b(0);
  EXPECT_FALSE(b.GetEarnAuto());
  b.idManager = 0;
  EXPECT_FALSE(b.GetEarnAuto());
  b.idManager = 1;
  EXPECT_TRUE(b.GetEarnAuto());
  // The same level 2 manager now falls short, so the threshold is read from the building at each
  // call and is inclusive: 2 passes against 2 but not against 3.
  b.levelManagerCanAuto = 3;
  EXPECT_FALSE(b.GetEarnAuto());
}

TEST_F(IncomeTest, LoadAppendsOneRecordPerBuildingInCityOrder) {
  // The saved state 2 loads as light, which is why only the second record is expected to be
  // running; building 0 has no saved state and stays clean.
  store.SetInt("BuildingState1", 2);
  store.SetInt("BuildingLevel1", 2);
  store.Flush();
  Town town(ShopStreet(store));
  ASSERT_EQ(town.gm->listRunProfit.size(), 2u);
  EXPECT_EQ(town.b(0).indexRunProfit, 0);
  EXPECT_EQ(town.b(1).indexRunProfit, 1);
  const RunTimeProfit& clean = town.gm->listRunProfit[0];
  EXPECT_FALSE(clean.isRun);
  EXPECT_EQ(clean.profit, "100");
  EXPECT_FLOAT_EQ(clean.totalTime, 10);
  const RunTimeProfit& light = town.gm->listRunProfit[1];
  EXPECT_TRUE(light.isRun);
  EXPECT_EQ(light.running, 0);  // a light building starts each run at the start of a cycle
  EXPECT_EQ(light.profit, "200");
  EXPECT_FLOAT_EQ(light.totalTime, 9.8f);
}

// A full cycle shows the earn button with what it will pay; collecting pays exactly that.
TEST_F(IncomeTest, EarnButtonShowsAndPaysTheCollectedAmount) {
  for (bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "x2" : "x1");
    engine::MemoryStore fresh;
    TownBuilder options = ShopStreet(fresh);
    options.Before([](Town& t) {
      // The third argument is the target. The first collect adds 200 to all three, since each
      // starts below its target, and the last one passes 50 without being clamped. On the second
      // collect 200 is still below 250 and grows to 400, while the quest for 50 is already met and
      // stays at 200.
      t.city->listQuest = {Quest(TypeQuest::CollectMoney, -1, 250), Quest(TypeQuest::CollectMoney, 5, 250),
                           Quest(TypeQuest::CollectMoney, -1, 50)};
      t.city->listQuest[1].isDone = 1;  // collected money counts whatever the done flag says
      t.b(0).levelBuilding = 2;
    });
    Town town(options);
    town.Frame();
    BuildingManager& b = town.b(0);
    TitleBuilding& l = town.label(0);
    b.ChangeBuildingState(BuildingState::light);
    town.gm->listRunProfit[0].isRun = true;
    town.gm->isXIncome = doubled;
    town.gm->runTimeXIncome = 1000;
    town.gm->totalMoney = "0";
    EXPECT_EQ(l.earMoney->text, "$200");  // the layout shows the undoubled income
    // Level 2 makes the cycle 9.8 s, so 9.5 s must leave the button hidden and the next half
    // second must bring it up.
    town.Run(9.5f);
    EXPECT_FALSE(IsShown(l.butEarn));
    town.Run(0.5f);
    ASSERT_TRUE(IsShown(l.butEarn));
    EXPECT_FALSE(town.gm->listRunProfit[0].isRun);  // the timer waits for the player
    EXPECT_EQ(l.earMoney->text, doubled ? "$400" : "$200");
    EXPECT_FLOAT_EQ(l.processEarn->fillAmount, 1);
    // Drops the sounds played so far, so the exact list compared below holds just what the tap
    // caused.
    town.world.audio().ClearHistory();
    l.ButEarn();
    EXPECT_EQ(town.gm->totalMoney, doubled ? "400" : "200");
    // The new total must already be in the store right after the tap, without waiting for a later
    // save.
    EXPECT_EQ(fresh.GetString("TotalMoney", ""), town.gm->totalMoney);
    EXPECT_FALSE(IsShown(l.butEarn));
    EXPECT_EQ(town.world.audio().ClipsPlayed(), std::vector<std::string>{"GetCash"});
    engine::Object* effect = town.world.Find("EarnEffect");
    ASSERT_NE(effect, nullptr);  // under the pointer, removed a second later
    EXPECT_TRUE(effect->activeSelf());
    const RunTimeProfit& record = town.gm->listRunProfit[0];
    EXPECT_TRUE(record.isRun);
    EXPECT_EQ(record.running, 0);
    // The undoubled amount, and only for quests still below target.
    EXPECT_EQ(town.city->listQuest[0].currentValue, 200);
    EXPECT_EQ(town.city->listQuest[1].currentValue, 200);
    EXPECT_EQ(town.city->listQuest[2].currentValue, 200);
    town.Run(1.1f);
    EXPECT_EQ(town.world.Find("EarnEffect"), nullptr);
    // Puts the timer at its end so that one frame completes the second cycle instead of another
    // 9.8 s of simulated time.
    town.gm->listRunProfit[0].running = town.gm->listRunProfit[0].totalTime;
    town.Frame();
    l.ButEarn();
    EXPECT_EQ(town.city->listQuest[0].currentValue, 400);
    EXPECT_EQ(town.city->listQuest[2].currentValue, 200);
    // A second tap without a waiting cycle pays nothing.
    const std::string paid = town.gm->totalMoney;
    l.ButEarn();
    EXPECT_EQ(town.gm->totalMoney, paid);
  }
}

TEST_F(IncomeTest, AutoEarningBuildingNeverShowsTheEarnButton) {
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) {
    t.gm->listManager = {Manager("10", 2, 0, "Head")};
    t.b(0).idManager = 0;
    t.b(0).buildState = BuildingState::light;
  });
  store.SetInt("BuildingState0", 2);
  store.Flush();
  Town town(options);
  town.gm->totalMoney = "0";
  // Just over one ten-second cycle: long enough for one payment and too short for a second, which
  // would make the total 240.
  town.Run(10.2f);
  EXPECT_FALSE(IsShown(town.label(0).butEarn));
  EXPECT_EQ(town.gm->totalMoney, "120");  // the income engine paid 100 + 10 x 2
}

TEST_F(IncomeTest, ButEarnIgnoresATapThatEndedACameraDrag) {
  Town town(ShopStreet(store));
  town.Frame();
  town.b(0).ChangeBuildingState(BuildingState::light);
  town.gm->listRunProfit[0].isRun = true;
  // Level 1 without a manager has a ten-second cycle, so this fills it and the next frame shows
  // the button.
  town.gm->listRunProfit[0].running = 10;
  town.Frame();
  ASSERT_TRUE(IsShown(town.label(0).butEarn));
  const std::string money = town.gm->totalMoney;
  town.gm->isPressCameraMove = true;
  town.label(0).ButEarn();
  // The ignored tap must leave both the money and the button as they were, so the waiting income
  // is not lost.
  EXPECT_EQ(town.gm->totalMoney, money);
  EXPECT_TRUE(IsShown(town.label(0).butEarn));
}

TEST_F(IncomeTest, LevelUpRefreshesRecordLabelAndSavedLevel) {
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(0);
  b.levelBuilding = 11;
  // Writing levelBuilding alone is not enough; this call carries the level on to the record, the
  // label and the store. Level 11 gives 10 - 10 x 0.2 = 8 s and 100 x 11 = 1100.
  b.UpdateLevelBuilding();
  const RunTimeProfit& record = town.gm->listRunProfit[0];
  EXPECT_FLOAT_EQ(record.totalTime, 8);
  EXPECT_EQ(record.profit, "1100");
  EXPECT_EQ(town.label(0).earMoney->text, "$1.1K");
  EXPECT_EQ(store.GetInt("BuildingLevel0", 0), 11);
  // A level that was set but not yet flushed would pass the read above, so this checks that it was
  // also committed.
  EXPECT_FALSE(store.IsDirty("BuildingLevel0"));
}

TEST_F(IncomeTest, PlacingAManagerTakesItFromItsOldBuilding) {
  TownBuilder options = ShopStreet(store);
  options.buildings = 3;
  options.Before([](Town& t) {
    t.gm->listManager = {Manager("50", 1, 1, "HeadA"), Manager("10", 1, 0, "HeadB")};
    t.b(1).idManager = 0;
    t.b(2).idManager = 1;
  });
  Town town(options);
  town.Frame();
  for (int i = 0; i < 3; ++i) town.b(i).ChangeBuildingState(BuildingState::light);
  // Confirms that building 1 really has the manager's benefits before the move, 100 + 50 x 1
  // income and 10 - 3 s for one star; otherwise the reset checked later would prove nothing.
  EXPECT_EQ(town.label(1).iconManager->sprite, "HeadA");
  EXPECT_EQ(town.gm->listRunProfit[1].profit, "150");
  EXPECT_FLOAT_EQ(town.gm->listRunProfit[1].totalTime, 7);

  // The argument is an index in listManager, so 0 is a real manager and must not be taken for
  // none.
  town.b(0).UpdateManager(0);
  EXPECT_EQ(town.b(0).idManager, 0);
  EXPECT_EQ(town.label(0).iconManager->sprite, "HeadA");
  EXPECT_EQ(town.gm->listRunProfit[0].profit, "150");
  EXPECT_FLOAT_EQ(town.gm->listRunProfit[0].totalTime, 7);
  EXPECT_EQ(store.GetInt("IDManager0", -2), 0);
  // The old building is left without a manager, its income back to its own.
  EXPECT_EQ(town.b(1).idManager, -1);
  EXPECT_EQ(town.label(1).iconManager->sprite, "NoManager");
  EXPECT_EQ(town.label(1).earMoney->text, "$100");
  EXPECT_EQ(town.gm->listRunProfit[1].profit, "100");
  EXPECT_FLOAT_EQ(town.gm->listRunProfit[1].totalTime, 10);
  // The default of -2 is neither an index nor the -1 for no manager, so a key that was never
  // written cannot pass as a saved removal.
  EXPECT_EQ(store.GetInt("IDManager1", -2), -1);
  // Another manager's building is not touched.
  EXPECT_EQ(town.b(2).idManager, 1);
}

TEST_F(IncomeTest, ManagerLevelAndStarChangesReachTheRecord) {
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) {
    t.gm->listManager = {Manager("10", 1, 0, "Head")};
    t.b(0).idManager = 0;
  });
  Town town(options);
  town.Frame();
  BuildingManager& b = town.b(0);
  // A reference into the list, so the edits below change the manager the building looks up; the
  // record follows only when the matching Update method is called.
  ManagerCharacter& m = town.gm->listManager[0];
  m.level = 2;
  b.UpdateLevelManager();
  EXPECT_EQ(town.gm->listRunProfit[0].profit, "120");
  // Level 2 also reaches the auto-earn threshold, so the record's flag has to change along with
  // its profit.
  EXPECT_TRUE(town.gm->listRunProfit[0].isAuto);
  EXPECT_FLOAT_EQ(town.gm->listRunProfit[0].totalTime, 10);  // the level is not in the cycle
  m.star = 2;
  b.UpdateStarManager();
  // Two stars take 6 s off the ten.
  EXPECT_FLOAT_EQ(town.gm->listRunProfit[0].totalTime, 4);
}

}  // namespace
}  // namespace buildings_test
