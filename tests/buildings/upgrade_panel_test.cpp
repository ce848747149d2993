// The building upgrade panel: what it shows, level upgrades, auto-earn and manager changes.
#include <gtest/gtest.h>

#include "game/core/run_time_profit.h"
#include "game/core/scene_helpers.h"
#include "support/town_builder.h"

namespace buildings_test {
using namespace testtown;
namespace {

// The store is a fixture member, so each test begins with an empty one and the store outlives the
// Town built in the test body.
struct UpgradePanelTest : ::testing::Test {
  engine::MemoryStore store;
};

// 2.5 and 3.5 are exact in binary, so they are true ties: rounding half up would show 3 for the
// first, while half to even gives 2 and 4.
TEST_F(UpgradePanelTest, CycleShowsWholeSecondsHalvesToEven) {
  EXPECT_EQ(CycleText(2.5f), "2");
  EXPECT_EQ(CycleText(3.5f), "4");
  EXPECT_EQ(CycleText(9.8f), "10");
  EXPECT_EQ(CycleText(1.0f), "1");
}

TEST_F(UpgradePanelTest, FillsItselfForTheBuilding) {
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) {
    // idManager is an index into listManager, so the 0 set on building 1 below refers to this
    // single entry. Building 0 is left without a manager for comparison.
    t.gm->listManager = {Manager("50", 2, 1, "Head")};
    t.b(1).idManager = 0;
    t.b(1).iconBuilding = "Bakery";
  });
  Town town(options);
  town.Frame();
  BoxBuildingUpgrade& box = *town.upgrade;
  box.CallStart(&town.b(0));
  EXPECT_EQ(box.textName->text, "Shop0");
  EXPECT_EQ(box.textLevel->text, "1");
  EXPECT_EQ(box.textIncome->text, "$100");
  EXPECT_EQ(box.textTime->text, "10");
  EXPECT_EQ(box.textCostUpgrade->text, "$500");
  EXPECT_EQ(box.textLvManager->text, "No!");
  EXPECT_TRUE(IsShown(box.butManagerEmpty));
  EXPECT_FALSE(IsShown(box.butManagerFull));
  EXPECT_FALSE(IsShown(box.iconAutoEarn));

  // The same panel is filled a second time, so whatever the building without a manager left on
  // show has to be switched over, not just added to.
  box.CallStart(&town.b(1));
  EXPECT_EQ(box.iconBuilding->sprite, "Bakery");
  EXPECT_EQ(box.textIncome->text, "$200");  // 100 + 50 x level 2
  EXPECT_EQ(box.textTime->text, "7");
  EXPECT_EQ(box.textLvManager->text, "Level 2");
  EXPECT_EQ(box.iconManager->sprite, "HeadFull");
  EXPECT_FALSE(IsShown(box.butManagerEmpty));
  EXPECT_TRUE(IsShown(box.butManagerFull));
  EXPECT_TRUE(IsShown(box.iconAutoEarn));
}

// The price is 500 times the current level: 500 at level 1, then 1000 at level 2, which uses up
// the 1500 exactly. A refused upgrade must change neither the level nor the quest count.
TEST_F(UpgradePanelTest, EachLevelCostsThePricePerLevelTimesTheLevel) {
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) { t.city->listQuest = {Quest(TypeQuest::UpgradeBuilding, 0), Quest(TypeQuest::UpgradeBuilding, 1)}; });
  Town town(options);
  town.Frame();
  BuildingManager& b = town.b(0);
  BoxBuildingUpgrade& box = *town.upgrade;
  box.CallStart(&b);
  town.gm->totalMoney = "1500";  // exactly levels 1 and 2
  box.ButUpgrade();
  EXPECT_EQ(town.gm->totalMoney, "1000");
  EXPECT_EQ(box.textCostUpgrade->text, "$1.0K");
  box.ButUpgrade();
  EXPECT_EQ(town.gm->totalMoney, "0");
  EXPECT_EQ(b.levelBuilding, 3);
  EXPECT_EQ(box.textLevel->text, "3");
  EXPECT_EQ(box.textIncome->text, "$300");
  EXPECT_EQ(store.GetInt("BuildingLevel0", 0), 3);
  // The new level also reaches the building's running profit entry: the cycle is 10 at level 1 and
  // 9.6 at level 3.
  EXPECT_FLOAT_EQ(town.gm->listRunProfit[0].totalTime, 9.6f);
  EXPECT_EQ(town.city->listQuest[0].currentValue, 2);
  // This quest names building 1, so upgrades of building 0 leave it alone.
  EXPECT_EQ(town.city->listQuest[1].currentValue, 0);
  box.ButUpgrade();  // nothing left to pay with
  EXPECT_EQ(b.levelBuilding, 3);
  EXPECT_EQ(town.city->listQuest[0].currentValue, 2);
  // Sets the level directly, without paying, to check the price further up: 500 x 10 = 5000.
  b.levelBuilding = 10;
  EXPECT_EQ(b.GetMoneyUpgrade(b.levelBuilding), "5000");
}

TEST_F(UpgradePanelTest, ManagerChangesCountUseManagerQuestsByRosterIndex) {
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) {
    t.gm->listManager = {Manager("10", 1, 0, "A"), Manager("10", 2, 0, "B")};
    t.city->listQuest = {Quest(TypeQuest::UseManager, 1), Quest(TypeQuest::UseManager, -1)};
  });
  Town town(options);
  town.Frame();
  BuildingManager& b = town.b(0);
  BoxBuildingUpgrade& box = *town.upgrade;
  b.ChangeBuildingState(BuildingState::light);
  box.CallStart(&b);
  box.UpdateManager(0);
  // The first quest wants roster index 1 and ignores manager 0; the second has -1 and counts any
  // manager.
  EXPECT_EQ(town.city->listQuest[0].currentValue, 0);
  EXPECT_EQ(town.city->listQuest[1].currentValue, 1);
  EXPECT_EQ(box.textLvManager->text, "Level 1");
  EXPECT_FALSE(IsShown(box.iconAutoEarn));
  box.UpdateManager(1);
  box.UpdateManager(1);  // re-applying counts again
  EXPECT_EQ(town.city->listQuest[0].currentValue, 2);
  EXPECT_EQ(town.city->listQuest[1].currentValue, 3);
  EXPECT_TRUE(IsShown(box.iconAutoEarn));
  EXPECT_TRUE(town.gm->listRunProfit[0].isAuto);
  // 100 from the building plus 10 x level 2 from manager B.
  EXPECT_EQ(box.textIncome->text, "$120");
  // Passing -1 removes the manager. It equals the second quest's idSpecial, yet must not count, so
  // that quest stays at 3.
  box.UpdateManager(-1);
  EXPECT_EQ(box.textLvManager->text, "No!");
  EXPECT_TRUE(IsShown(box.butManagerEmpty));
  EXPECT_EQ(town.city->listQuest[1].currentValue, 3);
  EXPECT_FALSE(town.gm->listRunProfit[0].isAuto);
}

TEST_F(UpgradePanelTest, AutoEarnChargesAndCollectsAWaitingCycle) {
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(0);
  b.ChangeBuildingState(BuildingState::light);
  town.gm->listRunProfit[0].isRun = true;
  // 10 is the full cycle at level 1, so the next frame finds the cycle finished and shows the
  // collect button.
  town.gm->listRunProfit[0].running = 10;
  town.Frame();
  // Stops the test if no income is waiting; otherwise the later check that the button is gone
  // would prove nothing.
  ASSERT_TRUE(IsShown(town.label(0).butEarn));
  BoxBuildingUpgrade& box = *town.upgrade;
  box.CallStart(&b);
  // One short of the price of 10000: the purchase is refused, the money stays and the button
  // remains.
  town.gm->totalMoney = "9999";
  box.ButAutoEarn();
  EXPECT_EQ(town.gm->totalMoney, "9999");
  EXPECT_TRUE(IsShown(box.butAutoEarn));
  town.gm->totalMoney = "10000";
  box.ButAutoEarn();
  EXPECT_EQ(town.gm->totalMoney, "100");  // paid 10000, collected the waiting 100
  EXPECT_FALSE(IsShown(box.butAutoEarn));
  EXPECT_FALSE(IsShown(town.label(0).butEarn));
  EXPECT_FALSE(town.gm->listRunProfit[0].isAuto);  // buying it does not make a manager
}

TEST_F(UpgradePanelTest, ManagerButtonsOpenTheStaffPanelsWithinTheTutorialRules) {
  // Declared before the town because the listeners below hold references to these two, and locals
  // are destroyed in reverse order.
  std::vector<int> upgradeOpened;
  int listOpened = 0;
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) {
    t.gm->listManager = {Manager("10", 1, 0, "A")};
    t.b(0).idManager = 0;
  });
  Town town(options);
  Channel<ManagerListAsked>(town.world).Listen("test", [&](const ManagerListAsked&) { ++listOpened; });
  Channel<ManagerCardAsked>(town.world).Listen("test", [&](const ManagerCardAsked& ask) { upgradeOpened.push_back(ask.indexManager); });
  town.Frame();
  BoxBuildingUpgrade& box = *town.upgrade;
  box.CallStart(&town.b(0));
  // Step 8 blocks the button. At step 9 the press goes through and moves the tutorial on to 10.
  town.gm->tutorialStep = 8;
  box.ButAddManager();
  EXPECT_EQ(listOpened, 0);
  town.gm->tutorialStep = 9;
  box.ButAddManager();
  EXPECT_EQ(listOpened, 1);
  EXPECT_EQ(town.gm->tutorialStep, 10);
  town.gm->tutorialStep = 0;
  box.ButUpdateManager();
  // The message carries the roster index of the building's manager, here 0.
  EXPECT_EQ(upgradeOpened, std::vector<int>{0});
  // Town builds the panel hidden, so it is switched on first to give ButCloseBox something to
  // close.
  box.object()->SetActive(true);
  box.ButCloseBox();
  EXPECT_FALSE(box.object()->activeSelf());
}

}  // namespace
}  // namespace buildings_test
