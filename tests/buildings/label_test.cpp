// The label's actions and placement, and the fire confirmation panel.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "game/core/events.h"
#include "game/core/scene_helpers.h"
#include "support/town_builder.h"

namespace buildings_test {
using namespace testtown;
namespace {

// Runs a town on an in-memory store and taps the label's buttons by calling their methods
// directly, then reads what changed: the building, the wallet in gm, the sounds, the store and
// what is shown. Each town gets a frame before its first tap, and another wherever the label has
// to catch up, because its position and its bars are refreshed during a frame. The last tests
// drive the confirmation panel instead, which ShowBox fills and a timed recheck keeps in step with
// the wallet.
struct LabelTest : ::testing::Test {
  engine::MemoryStore store;
};

TEST_F(LabelTest, FireButtonChargesThePriceAndBurnsTheBuilding) {
  struct Case {
    // Money is held as decimal strings. The wallet in the last case has twenty digits, more than a
    // 64-bit integer can hold, and must still come out exact to the last one.
    const char* wallet;
    const char* price;
    bool burns;
    const char* after;
  };
  const Case cases[] = {
      {"2500", "2500", true, "0"},        // an exact balance is enough
      {"10000", "0", true, "10000"},      // the default price is free
      {"2499", "2500", false, "2499"},    // short by one: nothing happens
      {"99999999999999999999", "1", true, "99999999999999999998"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.wallet << " for " << c.price);
    // A new store for each case, or the burnt building and the wallet saved by the first case
    // would be there for the second to load.
    engine::MemoryStore fresh;
    TownBuilder options = ShopStreet(fresh);
    options.Before([](Town& t) {
      // Same quest type, different building numbers: burning building 0 may advance the first
      // quest only, which the two currentValue checks below tell apart.
      t.city->listQuest = {Quest(TypeQuest::BurningBuilding, 0), Quest(TypeQuest::BurningBuilding, 1)};
    });
    Town town(options);
    town.Frame();
    town.gm->totalMoney = c.wallet;
    town.b(0).moneyBurnt = c.price;
    // Drops the sounds of the start-up, so that the exact comparison below sees just those of this
    // tap.
    town.world.audio().ClearHistory();
    engine::LogCapture log;
    town.label(0).ButFire();
    EXPECT_EQ(town.gm->totalMoney, c.after);
    EXPECT_EQ(town.b(0).buildState, c.burns ? BuildingState::burnt : BuildingState::clean);
    EXPECT_EQ(town.city->listQuest[0].currentValue, c.burns ? 1 : 0);
    EXPECT_EQ(town.city->listQuest[1].currentValue, 0);
    if (c.burns) {
      EXPECT_EQ(fresh.GetString("TotalMoney", ""), c.after);
      EXPECT_EQ(town.world.audio().ClipsPlayed(), std::vector<std::string>{"BuildingCheck"});
      EXPECT_TRUE(IsShown(town.label(0).fireState));
    } else {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].text, "show shop money");
      EXPECT_TRUE(town.world.audio().ClipsPlayed().empty());
    }
  }
}

TEST_F(LabelTest, FireButtonDoesNothingAfterACameraDragOrOnABurningBuilding) {
  Town town(ShopStreet(store));
  town.Frame();
  town.b(0).moneyBurnt = "100";
  town.gm->isPressCameraMove = true;
  town.label(0).ButFire();
  EXPECT_EQ(town.b(0).buildState, BuildingState::clean);
  town.gm->isPressCameraMove = false;
  town.label(0).ButFire();
  ASSERT_EQ(town.b(0).buildState, BuildingState::burnt);
  // One charge of 100 from the starting 10000; a second would leave 9800.
  EXPECT_EQ(town.gm->totalMoney, "9900");
  // A stray second call must not charge again for a fire already burning.
  town.label(0).ButFire();
  EXPECT_EQ(town.gm->totalMoney, "9900");
}

TEST_F(LabelTest, DuringTheTutorialOnlyItsBuildingBurns) {
  TownBuilder options = ShopStreet(store);
  options.Tutorial();
  Town town(options);
  town.Frame();
  town.gm->tutorialStep = 2;
  // Building 1 goes first, while step 2 is still waiting: it must neither burn nor move the
  // tutorial on.
  town.label(1).ButFire();
  EXPECT_EQ(town.b(1).buildState, BuildingState::clean);
  EXPECT_EQ(town.gm->tutorialStep, 2);
  town.label(0).ButFire();
  EXPECT_EQ(town.b(0).buildState, BuildingState::burnt);
  EXPECT_EQ(town.gm->tutorialStep, 3);
}

TEST_F(LabelTest, UpgradeButtonOpensThePanelForItsBuilding) {
  Town town(ShopStreet(store));
  town.Frame();
  town.gm->tutorialStep = 7;  // waits for the earn button
  town.label(1).ButUpgrade();
  EXPECT_FALSE(IsShown(town.gm->boxBuildingUpgrade));
  // Back to 0, so that the camera drag is now the sole reason for the refusal and the tutorial
  // step cannot hide a missing check.
  town.gm->tutorialStep = 0;
  town.gm->isPressCameraMove = true;
  town.label(1).ButUpgrade();
  EXPECT_FALSE(IsShown(town.gm->boxBuildingUpgrade));
  town.gm->isPressCameraMove = false;
  town.label(1).ButUpgrade();
  EXPECT_TRUE(IsShown(town.gm->boxBuildingUpgrade));
  EXPECT_EQ(town.upgrade->myBuilding, &town.b(1));
  EXPECT_EQ(town.upgrade->textName->text, "Shop1");
}

TEST_F(LabelTest, BurnStateButtonOpensTheCrewUpgrade) {
  Town town(ShopStreet(store));
  town.Frame();
  town.gm->boxFiremanUpgrade = town.world.Create("BoxFiremanUpgrade");
  town.gm->boxFiremanUpgrade->SetActive(false);
  town.label(0).ButBurnState();
  EXPECT_TRUE(IsShown(town.gm->boxFiremanUpgrade));
  EXPECT_EQ(town.b(0).buildState, BuildingState::clean);
}

TEST_F(LabelTest, LabelFollowsItsBuildingOnScreen) {
  Town town(ShopStreet(store));
  town.Frame();
  engine::RectTransform* rect = town.label(0).myRect;
  ASSERT_NE(rect, nullptr);
  // The camera looks straight down at the origin; the label's anchor is 2 units "up" on screen.
  const engine::Vec2 start = rect->anchoredPosition();
  EXPECT_NEAR(start.x, 0, 1e-3);
  EXPECT_GT(start.y, 0);
  engine::Object* rig = town.camera->object();
  rig->SetLocalPosition({-5, rig->localPosition().y, rig->localPosition().z});  // pan: the building moves right on screen
  town.Frame();
  EXPECT_GT(rect->anchoredPosition().x, start.x + 1);
  const float panned = rect->anchoredPosition().x;
  town.camera->orthographicSize *= 2;  // zoom out: everything closer to the centre
  town.Frame();
  // Twice the orthographic size fits twice the world on the same screen, so the offset shrinks
  // towards 0 but keeps its sign.
  EXPECT_LT(rect->anchoredPosition().x, panned);
  EXPECT_GT(rect->anchoredPosition().x, 0);
}

TEST_F(LabelTest, SpeedUpSwapsTheEarnBars) {
  Town town(ShopStreet(store));
  town.Frame();
  EXPECT_TRUE(IsShown(town.label(0).processEarn));
  EXPECT_FALSE(IsShown(town.label(0).processEarnSpeed));
  town.gm->speedUpUse = 5;
  town.Frame();
  EXPECT_FALSE(IsShown(town.label(0).processEarn));
  EXPECT_TRUE(IsShown(town.label(0).processEarnSpeed));
}

// ---- fire confirmation panel ------------------------------------------------------------

TEST_F(LabelTest, ConfirmPanelOffersItsButtonOnlyWhileAffordable) {
  Town town(ShopStreet(store));
  town.Frame();
  BoxConfirmFire& box = *town.confirm;
  box.object()->SetActive(true);
  town.gm->totalMoney = "400";
  box.ShowBox("Bakery", "Bakery", "1500");
  EXPECT_EQ(box.iconBuilding->sprite, "Bakery");
  EXPECT_EQ(box.textName->text, "BUILDING: Bakery");
  EXPECT_EQ(box.textCost->text, "COST: $1.5K");
  EXPECT_FALSE(box.butConfirm->interactable);
  town.gm->totalMoney = "1500";
  // Still off although the money is there: setting the wallet does not reach the panel, which
  // finds out when RecheckMoney next runs.
  EXPECT_FALSE(box.butConfirm->interactable);
  town.Run(1.05f);  // the next recheck finds the wallet grown
  EXPECT_TRUE(box.butConfirm->interactable);
  EXPECT_FALSE(box.IsInvoking("RecheckMoney"));
}

// Charging and dispatching from the panel: tests/fire/dispatch_test.cpp (it needs trucks).

// The wallet can shrink between the check that turned the button on and the tap: the confirm
// checks again rather than take more than the wallet holds.
TEST_F(LabelTest, ConfirmChecksTheWalletAgainBeforeCharging) {
  // Declared before the town, because the listener keeps a reference to it and must not outlive
  // it.
  int dispatched = 0;
  Town town(ShopStreet(store));
  Channel<TruckDispatched>(town.world).Listen("test", [&](const TruckDispatched&) { ++dispatched; });
  town.Frame();
  BoxConfirmFire& box = *town.confirm;
  box.object()->SetActive(true);
  town.gm->totalMoney = "1500";
  box.ShowBox("", "Bakery", "1500");
  ASSERT_TRUE(box.butConfirm->interactable);
  town.gm->totalMoney = "1499";
  box.ButConfirm();
  EXPECT_EQ(town.gm->totalMoney, "1499");
  EXPECT_EQ(dispatched, 0);
  // A refused confirm leaves the panel as it is for a wallet that is too small: open, button off,
  // recheck pending, so it can recover when the money returns.
  EXPECT_TRUE(box.object()->activeSelf());
  EXPECT_FALSE(box.butConfirm->interactable);
  EXPECT_TRUE(box.IsInvoking("RecheckMoney"));
}

TEST_F(LabelTest, ClosingThePanelStopsTheRecheck) {
  Town town(ShopStreet(store));
  town.Frame();
  BoxConfirmFire& box = *town.confirm;
  box.object()->SetActive(true);
  // Too little for the price of 10, so a recheck is really pending when the panel closes.
  town.gm->totalMoney = "0";
  box.ShowBox("", "Bakery", "10");
  box.ShowBox("", "Bakery", "10");  // shown twice: still one pending recheck
  box.ButCloseBox();
  EXPECT_FALSE(box.IsInvoking());
  EXPECT_FALSE(box.object()->activeSelf());
}

}  // namespace
}  // namespace buildings_test
