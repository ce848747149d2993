// Fireman slots: taking and freeing them, the label's count, what is saved at each arrival,
// the truck-fee escrow, and what a restart brings back.
#include <gtest/gtest.h>

#include <set>

#include "engine/log.h"
#include "game/core/scene_helpers.h"
#include "game/fire/fire_components.h"
#include "support/town_builder.h"

namespace buildings_test {
using namespace testtown;
namespace {

// Follows a building's firemen from slot to store and back. Unload gives a fireman a slot and
// appends him to two lists that run side by side, listIndexPointFireman and myFireman, oldest
// first; Arrive makes him spray, raises countFireman and saves the slots and the count. Once
// countFireman reaches numberFireman the countdown starts. The restart tests play a first game or
// write the keys by hand, then build a new town on the same store and compare what it brings back.
struct SlotsTest : ::testing::Test {
  engine::MemoryStore store;
};

TEST_F(SlotsTest, SlotsAreTakenOnlyWhileFree) {
  Town town(ShopStreet(store));
  BuildingManager& b = town.b(0);
  EXPECT_EQ(b.NumberSlotFireman(), 3);
  std::set<int> taken;
  // Which slot comes first is left open: the loop asks only for numbers from 0 to 2 without a
  // repeat.
  for (int n = 0; n < 3; ++n) {
    const int slot = b.GetIndexSlotFireman();
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, 3);
    EXPECT_TRUE(taken.insert(slot).second) << "slot " << slot << " handed out twice";
  }
  EXPECT_EQ(b.NumberSlotFireman(), 0);
  EXPECT_EQ(b.GetIndexSlotFireman(), -1);
  EXPECT_EQ(b.listIndexPointFireman.size(), 3u);
}

// Three slots, four firemen needed, one fireman per truck: the fourth replaces the oldest,
// the count reaches 4 and the countdown starts with three firemen present.
TEST_F(SlotsTest, FourthFiremanReplacesTheOldestAndCompletesTheCount) {
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(0);
  TitleBuilding& l = town.label(0);
  b.ChangeBuildingState(BuildingState::burnt);
  EXPECT_EQ(l.numFireman->text, "x4");
  std::vector<FireManManager*> crew;
  for (int n = 0; n < 3; ++n) {
    crew.push_back(town.Unload(0));
    town.Arrive(*crew.back());
    // Both checks follow from four needed less those arrived: after the first fireman x3 and a bar
    // of 0.75, after the third x1 and 0.25.
    EXPECT_EQ(l.numFireman->text, "x" + std::to_string(3 - n));
    EXPECT_FLOAT_EQ(l.processFire->fillAmount, (3 - n) / 4.0f);
  }
  const int oldestSlot = b.listIndexPointFireman[0];
  FireManManager* fourth = town.Unload(0);
  // The oldest vanishes at once; the others stay.
  for (size_t i = 0; i < crew.size(); ++i)
    EXPECT_EQ(crew[i]->IsInvoking("SetDestroy"), i == 0) << "fireman " << i;
  EXPECT_EQ(b.listIndexPointFireman.back(), oldestSlot);  // the only free slot
  EXPECT_EQ(b.myFireman.size(), 3u);
  // Removing the oldest shifts the rest forward, so the next oldest is now first and both lists
  // stay in order of age.
  EXPECT_EQ(b.myFireman[0].Get(), crew[1]);
  town.Arrive(*fourth);
  // Counts arrivals, not firemen present: the one sent away stays in the count, 3 + 1 = 4. If the
  // count fell with him, three slots could never complete a fire that needs four.
  EXPECT_EQ(b.countFireman, 4);
  EXPECT_TRUE(b.setFireTime);
  EXPECT_FALSE(IsShown(l.numFireman));
}

TEST_F(SlotsTest, RemovingOldFiremenRemovesTheirObjects) {
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(0);
  FireManManager* first = town.Unload(0);
  town.Unload(0);
  b.RemoveOldFireman(5);  // more than there are: all of them
  EXPECT_TRUE(b.listIndexPointFireman.empty());
  EXPECT_TRUE(b.myFireman.empty());
  EXPECT_TRUE(first->IsInvoking("SetDestroy"));  // vanishes with its puff on the next frame
  b.RemoveOldFireman(1);  // nothing left: nothing happens
}

TEST_F(SlotsTest, CountIsHiddenOnceTheCountdownRuns) {
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(0);
  b.ChangeBuildingState(BuildingState::burnt);
  b.countFireman = 5;  // more than needed
  // Four needed less five arrived is -1, which must show neither as a negative number nor as a
  // negative bar.
  b.UpdateNumberFireman();
  EXPECT_FALSE(IsShown(town.label(0).numFireman));
  EXPECT_FLOAT_EQ(town.label(0).processFire->fillAmount, 0);
}

TEST_F(SlotsTest, SaveStoresOnlySprayingFiremenOldestFirst) {
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(0);
  b.ChangeBuildingState(BuildingState::burnt);
  FireManManager* a = town.Unload(0);
  FireManManager* walking = town.Unload(0);
  FireManManager* c = town.Unload(0);
  // The youngest arrives before the oldest, so a list saved in order of arrival would read the
  // other way round and fail.
  town.Arrive(*c);
  town.Arrive(*a);
  (void)walking;
  const std::string expected =
      std::to_string(b.listIndexPointFireman[0]) + ";" + std::to_string(b.listIndexPointFireman[2]);
  EXPECT_EQ(store.GetString("IndexFireman0", "?"), expected);
  EXPECT_EQ(store.GetInt("CountFireman0", -1), 2);
  EXPECT_FALSE(store.IsDirty("IndexFireman0"));
  EXPECT_FALSE(store.IsDirty("CountFireman0"));
}

TEST_F(SlotsTest, EachPaidArrivalTakesItsShareOutOfTheEscrow) {
  struct Case {
    const char* name;
    bool boost;
    bool paid;
    const char* offsetBefore;
    const char* offsetAfter;
  };
  // One share is moneyCallFirecar, 300, or half of that with the boost: 300 - 150 leaves 150. Of
  // the 600 for two calls one arrival takes 300, and 100 - 300 stops at 0 instead of going
  // negative.
  const Case cases[] = {
      {"ordinary truck", false, true, "300", "0"},
      {"boosted truck", true, true, "300", "150"},
      {"gold truck", false, false, "300", "300"},
      {"two calls waiting", false, true, "600", "300"},
      {"empty escrow counts as zero", false, false, "", ""},
      {"escrow smaller than the share", false, true, "100", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::MemoryStore fresh;
    Town town(ShopStreet(fresh));
    town.gm->moneyCallFirecar = "300";
    town.Frame();
    town.gm->usingBoost = c.boost;
    town.gm->moneyOffset = c.offsetBefore;
    town.b(0).ChangeBuildingState(BuildingState::burnt);
    town.Arrive(*town.Unload(0), 1, c.paid);
    EXPECT_EQ(town.gm->moneyOffset, c.offsetAfter);
    if (c.paid) {
      EXPECT_EQ(fresh.GetString("MoneyOffset", "?"), c.offsetAfter);
    }
  }
}

// ---- restart -----------------------------------------------------------------------------

// Plays a fire up to some arrivals, then starts a new game on the same store.
struct RestartTest : SlotsTest {
  std::vector<int> sprayingSlots;
  // The first game lives and ends inside this call; just the store and sprayingSlots outlast it.
  // Arrivals and walkers together must fit the three slots: one more Unload would push out the
  // oldest, and sprayingSlots would no longer match what was saved.
  void BurnWithArrivals(int arrivals, int walking, int numberFireman = 4) {
    Town town(ShopStreet(store));
    town.Frame();
    BuildingManager& b = town.b(0);
    b.numberFireman = numberFireman;
    b.ChangeBuildingState(BuildingState::burnt);
    b.numberFiremanRegister = arrivals + walking;
    for (int n = 0; n < arrivals; ++n) {
      town.Arrive(*town.Unload(0));
      sprayingSlots.push_back(b.listIndexPointFireman.back());
    }
    for (int n = 0; n < walking; ++n) town.Unload(0);
    town.Run(1);
  }
};

TEST_F(RestartTest, SprayingFiremenComeBackInTheirSlots) {
  BurnWithArrivals(2, 1);
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(0);
  EXPECT_EQ(b.buildState, BuildingState::burnt);
  EXPECT_EQ(b.countFireman, 2);
  EXPECT_EQ(b.numberFiremanRegister, 2);  // the walking one can be sent again
  EXPECT_EQ(b.listIndexPointFireman, sprayingSlots);
  ASSERT_EQ(b.myFireman.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    FireManManager* f = b.myFireman[i].Get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->object()->parent(), b.pointFireMan->Child(sprayingSlots[i]));
    EXPECT_EQ(f->object()->localPosition(), engine::Vec3{});
    EXPECT_EQ(f->buildBurnt, &b);
    EXPECT_TRUE(IsShown(f->waterGun));
  }
  EXPECT_FALSE(b.setFireTime);
  EXPECT_EQ(town.label(0).numFireman->text, "x2");
  EXPECT_FLOAT_EQ(town.label(0).processFire->fillAmount, 0.5f);
}

TEST_F(RestartTest, RestoredFiremenSprayAgainWithoutCountingTwice) {
  BurnWithArrivals(2, 0);
  Town town(ShopStreet(store));
  town.Frame();
  // Both restored firemen spray again, counting nothing new.
  ASSERT_EQ(town.b(0).myFireman.size(), 2u);
  for (auto& fireman : town.b(0).myFireman) EXPECT_TRUE(IsShown(fireman.Get()->waterGun));
  EXPECT_EQ(town.b(0).countFireman, 2);  // restoring adds nothing
}

TEST_F(RestartTest, CompleteCountRestartsTheCountdownFromFullLength) {
  BurnWithArrivals(3, 0, 3);
  TownBuilder options = ShopStreet(store);
  // Set before the town starts: with the usual four needed, the saved count of 3 would be
  // incomplete and no countdown would run.
  options.Before([](Town& t) { t.b(0).numberFireman = 3; });
  Town town(options);
  town.Frame();
  BuildingManager& b = town.b(0);
  EXPECT_TRUE(b.setFireTime);
  // The time already burnt is not carried over: the countdown starts again at 5 s, and the
  // tolerance allows for what the first frame takes off.
  EXPECT_NEAR(b.runTimeBurning, 5, 0.11);
  town.Run(5.1f);
  EXPECT_EQ(b.buildState, BuildingState::light);
}

TEST_F(RestartTest, CompleteCountWithoutSavedFiremenStillEndsTheFire) {
  // The countdown at load has to hang on the count alone. Tied to restored firemen, this building
  // would burn for good, as it needs no one else and has no one to start the clock.
  SaveBurningWithWholeCrew(store);
  Town town(ShopStreet(store));
  town.Run(5.2f);
  EXPECT_EQ(town.b(0).buildState, BuildingState::light);
}

TEST_F(RestartTest, EmptySavedSlotsRestoreNobody) {
  store.SetInt("BuildingState0", 1);
  store.SetInt("CountFireman0", 1);
  store.Flush();
  Town town(ShopStreet(store));
  town.Frame();
  EXPECT_TRUE(town.b(0).myFireman.empty());
  EXPECT_TRUE(town.b(0).listIndexPointFireman.empty());
  EXPECT_EQ(town.b(0).countFireman, 1);
  EXPECT_EQ(town.label(0).numFireman->text, "x3");
}

TEST_F(RestartTest, SavedSlotsThatAreNotFreeSlotsAreDroppedWithAWarning) {
  store.SetInt("BuildingState0", 1);
  store.SetInt("CountFireman0", 3);
  // Read piece by piece: 2 is kept, x is no number, 7 is past the last slot, the second 2 is
  // already taken, 0 is kept, and the closing semicolon leaves an empty piece.
  store.SetString("IndexFireman0", "2;x;7;2;0;");
  store.Flush();
  engine::LogCapture log;
  Town town(ShopStreet(store));
  town.Frame();
  EXPECT_EQ(town.b(0).listIndexPointFireman, (std::vector<int>{2, 0}));
  EXPECT_EQ(town.b(0).myFireman.size(), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);  // "x", "7", the second "2", ""
}

TEST_F(RestartTest, ClearedTemplatesFreeTheSlotsTheyCannotFill) {
  BurnWithArrivals(2, 0);
  TownBuilder options = ShopStreet(store);
  // Without templates no fireman can be made, and a slot kept for one who never appears would be
  // lost to later arrivals. The count stays at 2 all the same.
  options.Before([](Town& t) { t.gm->listFiremanPre.clear(); });
  engine::LogCapture log;
  Town town(options);
  town.Frame();
  EXPECT_TRUE(town.b(0).listIndexPointFireman.empty());
  EXPECT_TRUE(town.b(0).myFireman.empty());
  EXPECT_EQ(town.b(0).countFireman, 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(RestartTest, LevelManagerAndStateSurviveARestart) {
  {
    TownBuilder options = ShopStreet(store);
    options.Before([](Town& t) { t.gm->listManager = {Manager("10", 1, 0, "A"), Manager("10", 1, 0, "B")}; });
    Town town(options);
    town.Frame();
    town.b(1).ChangeBuildingState(BuildingState::light);
    town.b(1).levelBuilding = 7;
    town.b(1).UpdateLevelBuilding();
    town.b(1).UpdateManager(1);
    store.SimulateCrash();  // everything above was flushed
  }
  TownBuilder options = ShopStreet(store);
  // The roster is set up again as before: idManager is an index into it, and a saved index without
  // an entry falls back to -1.
  options.Before([](Town& t) { t.gm->listManager = {Manager("10", 1, 0, "A"), Manager("10", 1, 0, "B")}; });
  Town town(options);
  town.Frame();
  BuildingManager& b = town.b(1);
  EXPECT_EQ(b.buildState, BuildingState::light);
  EXPECT_EQ(b.levelBuilding, 7);
  EXPECT_EQ(b.idManager, 1);
  EXPECT_EQ(town.gm->listRunProfit[1].profit, "710");
  EXPECT_EQ(town.label(1).iconManager->sprite, "B");
  // The keys end in the building's number, so what building 1 saved must not turn up here.
  EXPECT_EQ(town.b(0).buildState, BuildingState::clean);
}

TEST_F(RestartTest, StoredValuesOfTheWrongRangeFallBackToDefaults) {
  store.SetInt("BuildingState0", 3);
  store.SetInt("BuildingLevel0", 0);
  store.SetInt("IDManager0", 5);  // no such roster entry
  store.Flush();
  engine::LogCapture log;
  Town town(ShopStreet(store));
  // Checked without running a frame: the bad values are already replaced once the town is built,
  // with one warning for each.
  EXPECT_EQ(town.b(0).buildState, BuildingState::clean);
  EXPECT_EQ(town.b(0).levelBuilding, 1);
  EXPECT_EQ(town.b(0).idManager, -1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

}  // namespace
}  // namespace buildings_test

namespace buildings_test {
namespace {

// With the fire code installed: restored firemen spray through it, the complete count starts
// the countdown at load, and at the end the firemen cheer and are gone, their entries left.
TEST_F(RestartTest, RestoredFireEndsWithTheRealFiremen) {
  BurnWithArrivals(3, 0, 3);
  // Called between the two games and before the second town exists, because its firemen are made
  // while it starts.
  RegisterFireComponents();
  TownBuilder options = ShopStreet(store);
  options.Before([](Town& t) { t.b(0).numberFireman = 3; });
  Town town(options);
  town.Frame();
  BuildingManager& b = town.b(0);
  ASSERT_EQ(b.myFireman.size(), 3u);
  EXPECT_EQ(b.myFireman[0]->nowAniName, "IdleWater");
  EXPECT_TRUE(b.setFireTime);
  EXPECT_EQ(b.countFireman, 3);
  town.Run(5.0f);
  ASSERT_EQ(b.buildState, BuildingState::light);
  EXPECT_EQ(b.myFireman[2]->nowAniName, "JumpB");
  town.Run(2.6f);  // the last one leaves 2.5 s after the fire
  EXPECT_EQ(b.myFireman.size(), 3u);
  // The entries stay behind as handles that now yield null, so code walking myFireman has to test
  // each one.
  for (const auto& fireman : b.myFireman) EXPECT_EQ(fireman.Get(), nullptr);
  // A dump or a save after they left must not trip over them.
  b.SaveFireman(false);
  EXPECT_EQ(store.GetString("IndexFireman0", "?"), "");
}

}  // namespace
}  // namespace buildings_test
