// The call button, the dispatch, crew sizes, escrow, the spawn timer and a truck's whole trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/buildings/box_confirm_fire.h"
#include "game/core/scene_helpers.h"
#include "game/fire/fire_dispatch.h"
#include "game/fire/fire_dump.h"
#include "support/town_builder.h"

using namespace testtown;

namespace {

constexpr const char* kNotReady = "The fire truck is not ready yet!";
constexpr const char* kNoMoney = "Not enough money!";
constexpr const char* kNoFire = "No fires need extinguishing!";

struct Dispatch : ::testing::Test {
  engine::MemoryStore store;
  std::unique_ptr<Town> town;
  void Make(TownBuilder plan) {
    town.reset();  // the old town's teardown clears the game's globals
    town = plan.FirstFrame().Build();  // first frame: trucks set up, buildings start
  }
  Town& t() { return *town; }
};

// One row per line of the state table, first match wins.
TEST_F(Dispatch, ButtonStateTable) {
  struct Row {
    const char* name;
    std::string money;
    bool spawnRuns, burning, idleTruck, gold;
    bool ready;
    const char* message;
  };
  const Row rows[] = {
      {"spawn timer beats everything", "5000", true, true, true, false, false, kNotReady},
      {"spawn timer beats a gold truck", "0", true, true, true, true, false, kNotReady},
      {"short of money", "999", false, true, true, false, false, kNoMoney},
      {"exact balance is enough", "1000", false, true, true, false, true, ""},
      {"gold truck needs no money", "0", false, true, true, true, true, ""},
      {"no fire", "5000", false, false, true, false, false, kNoFire},
      {"no idle truck", "5000", false, true, false, false, false, kNotReady},
      {"no idle truck and no fire", "5000", false, false, false, false, false, kNotReady},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    store.DeleteAll();
    Make(FireStreet(store).Money(row.money));
    if (row.burning) t().Burn(1);
    if (!row.idleTruck) t().truck->stateCar = 2;
    t().city->runSpawnFirecar = row.spawnRuns;
    if (row.gold) game::FireDispatch::Of(*t().gm).RewardGoldTruck();
    game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
    EXPECT_EQ(t().gm->canCallFirecar, row.ready);
    EXPECT_EQ(t().gm->processFirecar->fillAmount, row.ready ? 1.0f : 0.0f);
    EXPECT_EQ(t().gm->textNameFirecar->object()->activeSelf(), !row.ready);
    EXPECT_EQ(t().gm->textMoneyFirecar->object()->activeSelf(), row.ready);
    if (row.ready)
      EXPECT_EQ(t().gm->textMoneyFirecar->text, row.gold ? "Free" : game::ShortAmount("1000", true));
    else
      EXPECT_EQ(t().Message(), row.message);
  }
}

TEST_F(Dispatch, PressingANotReadyButtonOnlyShowsTheMessage) {
  Make(FireStreet(store));
  ASSERT_FALSE(t().gm->canCallFirecar);  // nothing burns
  t().Call();
  EXPECT_TRUE(t().gm->messageFirecar->activeSelf());
  EXPECT_EQ(t().gm->totalMoney, "10000");
  EXPECT_EQ(t().truck->stateCar, 0);
  EXPECT_FALSE(t().city->runSpawnFirecar);
}

// A wallet lowered behind the button's back is checked again: no fee is taken from it.
TEST_F(Dispatch, CallRechecksTheWalletBeforeCharging) {
  Make(FireStreet(store));
  t().Burn(0);
  ASSERT_TRUE(t().gm->canCallFirecar);
  t().gm->totalMoney = "999";
  t().Call();
  EXPECT_EQ(t().gm->totalMoney, "999");
  EXPECT_EQ(t().b(0).numberFiremanRegister, 0);
  EXPECT_FALSE(t().gm->canCallFirecar);
  EXPECT_EQ(t().Message(), kNoMoney);
}

// The store's commits, so a test can see which flush carried which keys.
class CommitLog : public engine::MemoryStore {
 public:
  std::vector<std::vector<std::string>> commits;  // the keys of each flush, in order
 protected:
  void Commit(const Batch& batch) override {
    std::vector<std::string> keys;
    for (const auto& change : batch.changes) keys.push_back(change.first);
    commits.push_back(std::move(keys));
    MemoryStore::Commit(batch);
  }
};

// One call writes the wallet once: the lowered money and the escrow holding the fee in a
// single flush, and no other flush of the call touches either; a free gold-truck call
// writes neither. The fire confirmation panel pays its own price the same way, holding the
// fee its fireman releases.
TEST(DispatchWallet, ACallWritesTheWalletOnce) {
  struct Case {
    const char* name;
    bool gold, panel;
    const char* money;  // stored after the call
    const char* escrow;
  };
  const Case cases[] = {
      {"paid call", false, false, "9000", "1000"},
      {"gold truck", true, false, "10000", "0"},
      {"confirm panel", false, true, "8500", "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommitLog log;
    Town town(FireStreet(log));
    engine::Object* panel = town.world.Create("BoxConfirmFire", nullptr);
    auto* confirm = panel->AddComponent<BoxConfirmFire>();
    town.Frame();
    town.Burn(0);
    if (c.gold) game::FireDispatch::Of(*town.gm).RewardGoldTruck();
    game::FireDispatch::Of(*town.gm).UpdateButtonFirecarState();
    ASSERT_TRUE(town.gm->canCallFirecar);
    confirm->costFireFight = "1500";
    log.commits.clear();
    if (c.panel)
      confirm->ButConfirm();
    else
      town.Call();
    int walletFlushes = 0;
    for (const auto& keys : log.commits) {
      const bool money = std::find(keys.begin(), keys.end(), kKeyTotalMoney) != keys.end();
      const bool escrow = std::find(keys.begin(), keys.end(), kKeyMoneyOffset) != keys.end();
      if (!money && !escrow) continue;
      ++walletFlushes;
      EXPECT_TRUE(money && escrow) << "the money and the escrow must share their flush";
    }
    EXPECT_EQ(walletFlushes, c.gold ? 0 : 1);
    EXPECT_GT(town.b(0).numberFiremanRegister, 0) << "firemen on the way";
    EXPECT_TRUE(town.city->runSpawnFirecar) << "the next truck is on its way";
    if (c.panel) {
      EXPECT_FALSE(panel->activeSelf()) << "the panel closes once paid";
    }
    log.SimulateCrash();
    EXPECT_EQ(log.GetString(kKeyTotalMoney, "?"), c.money);
    EXPECT_EQ(log.GetString(kKeyMoneyOffset, "?"), c.escrow);
  }
}

// With no building in need the panel takes nothing and sends nothing.
TEST(DispatchWallet, TheConfirmPanelPaysOnlyForATruckThatLeaves) {
  engine::MemoryStore store;
  Town town(FireStreet(store));
  auto* confirm = town.world.Create("BoxConfirmFire", nullptr)->AddComponent<BoxConfirmFire>();
  town.Frame();
  confirm->costFireFight = "1500";
  confirm->ButConfirm();
  EXPECT_EQ(town.gm->totalMoney, "10000");
  EXPECT_EQ(town.truck->stateCar, kTruckIdle);
  EXPECT_TRUE(confirm->object()->activeSelf());
}

// The whole road of one call: fee into escrow, truck to the building by the shortest route,
// one fireman to a slot, fee out of escrow as he sprays, the truck leaves by the exit; the
// spawn timer fills the button and puts a fresh idle truck at the start.
TEST_F(Dispatch, OneCallFromButtonToSprayingFireman) {
  Make(FireStreet(store));
  QuestInfor quest;
  quest.typeQuest = TypeQuest::CallFiretruck;
  quest.idSpecial = 7;  // ignored by this count
  quest.isDone = 1;     // counted all the same
  t().city->listQuest = {quest};
  t().Burn(1);
  ASSERT_TRUE(t().gm->canCallFirecar);

  t().Call();
  EXPECT_EQ(t().gm->totalMoney, "9000");
  EXPECT_EQ(t().gm->moneyOffset, "1000");
  EXPECT_EQ(store.GetString(kKeyMoneyOffset, ""), "1000");
  EXPECT_EQ(store.GetString(kKeyTotalMoney, ""), "9000");
  EXPECT_EQ(t().Message(), kNotReady);
  EXPECT_EQ(t().b(1).numberFiremanRegister, 1);
  EXPECT_EQ(t().city->listQuest[0].currentValue, 1);
  FireCarManager* truck = t().truck;
  EXPECT_EQ(truck->stateCar, 1);
  EXPECT_EQ(truck->buildTarget, &t().b(1));
  ASSERT_EQ(truck->listPath.size(), 3u);  // Node1, A, B
  EXPECT_EQ(truck->listPath[2]->name(), "B");

  // The spawn timer fills the button over 3 s, then a copy stands idle at the start node.
  t().Run(1.5f);
  EXPECT_NEAR(t().gm->processFirecar->fillAmount, 0.5f, 0.01f);
  EXPECT_FALSE(t().gm->canCallFirecar);
  t().Run(1.52f);
  ASSERT_EQ(t().trucks().size(), 2u);
  FireCarManager* fresh = t().trucks().back();
  EXPECT_TRUE(fresh->canDestroy);
  EXPECT_EQ(fresh->stateCar, 0);
  EXPECT_EQ(fresh->object()->position(), t().node("Node1")->position());
  EXPECT_TRUE(t().gm->canCallFirecar);  // building 1 still lacks 3 units
  EXPECT_EQ(t().gm->myFireCar, &t().city->listFireCar);

  // The truck arrives (20 units at 6.33 u/s, about 3.2 s), drops its fireman, who runs to his
  // slot and sprays; the truck stands for 1 s.
  t().Run(0.5f);
  EXPECT_EQ(truck->nodeCurrent, t().node("B"));
  EXPECT_TRUE(truck->standCar);
  ASSERT_EQ(t().Firemen().size(), 1u);
  FireManManager* fireman = t().Firemen()[0];
  t().Run(3);
  EXPECT_EQ(fireman->nowAniName, "IdleWater");
  EXPECT_TRUE(fireman->waterGun->activeSelf());
  EXPECT_EQ(t().b(1).countFireman, 1);
  EXPECT_EQ(t().gm->moneyOffset, "0");
  EXPECT_EQ(store.GetString(kKeyMoneyOffset, ""), "0");
  ASSERT_EQ(t().b(1).listIndexPointFireman.size(), 1u);
  const int slot = t().b(1).listIndexPointFireman[0];
  EXPECT_EQ(fireman->object()->position(), t().b(1).pointFireMan->Child(slot)->position());

  // After its standing time the scene truck drives off by B, A, Node1 to the exit and is taken
  // off the list; being the scene truck it stays in the scene.
  t().Run(6);
  EXPECT_EQ(truck->stateCar, 2);
  EXPECT_EQ(truck->nodeCurrent, t().node("NodeEnd"));
  EXPECT_EQ(t().trucks().size(), 1u);
  EXPECT_EQ(t().trucks()[0], fresh);
  EXPECT_FALSE(truck->object()->isDying());
}

TEST_F(Dispatch, SpawnedTruckLeavesTheSceneAtTheExit) {
  Make(FireStreet(store));
  t().Burn(0);
  t().Burn(1);
  t().Call();
  t().Run(3.1f);
  FireCarManager* second = t().trucks().back();
  ASSERT_TRUE(t().gm->canCallFirecar);
  t().Call();
  EXPECT_EQ(second->buildTarget, &t().b(0));  // A is nearer than B and still needs 3 units
  t().Run(12);
  EXPECT_TRUE(t().world.Find("City0/Truck") != nullptr);
  // Both dispatched trucks have left the list; only the copy made after the second call is left.
  ASSERT_EQ(t().trucks().size(), 1u);
  EXPECT_NE(t().trucks()[0], second);
  EXPECT_EQ(t().trucks()[0]->stateCar, 0);
  int truckObjects = 0;
  for (int i = 0; i < t().city->object()->ChildCount(); ++i)
    if (t().city->object()->Child(i)->GetComponent<FireCarManager>() != nullptr) ++truckObjects;
  EXPECT_EQ(truckObjects, 2);  // the scene truck stays at the exit; the spawned one is removed
}

// Crew sizes: 1, 2 with the boost (same price, two half fees out of escrow), and the gold truck:
// one fireman per slot but at most numberFireman, 5 units each, nothing in escrow.
TEST_F(Dispatch, CrewSizes) {
  struct Case {
    const char* name;
    bool boost, gold;
    int slots;
    int crew, registered, count;
    const char* offsetAfterCall;
  };
  const Case cases[] = {
      {"normal", false, false, 3, 1, 1, 1, "1000"},
      {"boost", true, false, 3, 2, 2, 2, "1000"},
      {"gold, slots below the need", false, true, 3, 3, 15, 4, "0"},
      {"gold, need below the slots", false, true, 6, 4, 20, 4, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    Make(FireStreet(store).Buildings(2, c.slots));
    QuestInfor quest;
    quest.typeQuest = TypeQuest::CallFiretruck;
    t().city->listQuest = {quest};
    t().gm->usingBoost = c.boost;
    t().Burn(0);
    if (c.gold) game::FireDispatch::Of(*t().gm).RewardGoldTruck();
    game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
    ASSERT_TRUE(t().gm->canCallFirecar);
    t().Call();
    EXPECT_EQ(t().gm->totalMoney, c.gold ? "10000" : "9000");
    EXPECT_EQ(t().gm->moneyOffset, c.offsetAfterCall);
    EXPECT_EQ(t().truck->numberFireman, c.crew);
    EXPECT_EQ(t().b(0).numberFiremanRegister, c.registered);
    EXPECT_EQ(t().city->listQuest[0].currentValue, c.registered);
    EXPECT_EQ(t().truck->isGoldTruck, c.gold);
    EXPECT_EQ(t().truck->goldTruckSkin->activeSelf(), c.gold);
    EXPECT_FALSE(t().gm->isGoldTruck);
    EXPECT_EQ(t().gm->iconFirecar->sprite, c.gold ? t().gm->iconFireTruck : "");
    t().Run(6);
    EXPECT_EQ(static_cast<int>(t().Firemen().size()), c.crew);
    EXPECT_EQ(t().b(0).countFireman, c.count);
    EXPECT_EQ(t().gm->moneyOffset, "0");
    EXPECT_EQ(t().b(0).setFireTime, c.count >= 4);
  }
}

// A building with 3 slots needing 4 units, one fireman per call: the fourth fireman takes the
// slot of the oldest, who vanishes; the count reaches 4 with three firemen present.
TEST_F(Dispatch, FourthFiremanReplacesTheOldest) {
  Make(FireStreet(store).Buildings(1).Money("100000"));
  t().Burn(0);
  std::vector<FireManManager*> arrived;
  for (int call = 0; call < 4; ++call) {
    SCOPED_TRACE(call);
    game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
    ASSERT_TRUE(t().gm->canCallFirecar);
    t().Call();
    t().Run(6);
    // Newest on the building's list is this call's fireman.
    arrived.push_back(t().b(0).myFireman.back().Get());
  }
  BuildingManager& b = t().b(0);
  EXPECT_EQ(b.countFireman, 4);
  EXPECT_TRUE(b.setFireTime);
  EXPECT_EQ(b.listIndexPointFireman.size(), 3u);
  ASSERT_EQ(b.myFireman.size(), 3u);
  EXPECT_EQ(b.myFireman[0].Get(), arrived[1]);
  EXPECT_EQ(b.myFireman[2].Get(), arrived[3]);
  EXPECT_EQ(t().Firemen().size(), 3u);  // the first one is gone from the scene
  EXPECT_EQ(t().gm->moneyOffset, "0");
  EXPECT_EQ(t().gm->totalMoney, "96000");
}

// A truck with more firemen than free slots: exactly the difference of oldest firemen leaves.
TEST_F(Dispatch, BoostedTruckIntoOneFreeSlotRemovesOneOldFireman) {
  Make(FireStreet(store).Buildings(1, 3));
  t().Burn(0);
  t().b(0).numberFireman = 6;
  t().gm->usingBoost = true;
  t().Call();
  t().Run(8);
  ASSERT_EQ(t().b(0).listIndexPointFireman.size(), 2u);
  FireManManager* oldest = t().b(0).myFireman[0].Get();
  FireManManager* second = t().b(0).myFireman[1].Get();
  game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
  t().Call();
  t().Run(8);
  const BuildingManager& b = t().b(0);
  EXPECT_EQ(b.listIndexPointFireman.size(), 3u);
  ASSERT_EQ(b.myFireman.size(), 3u);
  EXPECT_EQ(b.myFireman[0].Get(), second);
  EXPECT_EQ(t().Firemen().size(), 3u);
  for (FireManManager* f : t().Firemen()) EXPECT_NE(f, oldest);
  EXPECT_EQ(b.countFireman, 4);
}

TEST_F(Dispatch, NearestBuildingChoice) {
  // B (index 1) is farther than A (index 0).
  Make(FireStreet(store).Buildings(3));
  t().Burn(2);
  t().Burn(1);
  EXPECT_EQ(FireDispatch::Of(*t().gm).GetTargetBuilding(), &t().b(1));
  // Equal lengths: the earlier building in the list wins. Building 2 gets A's node too.
  t().b(2).myNode = t().b(1).myNode;
  EXPECT_EQ(FireDispatch::Of(*t().gm).GetTargetBuilding(), &t().b(1));
  // A building at the start node measures 0 and beats every positive length.
  t().b(2).myNode = t().node("Node1");
  EXPECT_EQ(FireDispatch::Of(*t().gm).GetTargetBuilding(), &t().b(2));
  // A building whose node cannot be reached from the start also measures 0.
  t().b(2).myNode = t().node("C");
  t().node("B")->m_Connections.clear();
  EXPECT_EQ(FireDispatch::Of(*t().gm).GetTargetBuilding(), &t().b(2));
  // Fully registered buildings are no candidates.
  t().b(2).numberFiremanRegister = 4;
  t().b(1).numberFiremanRegister = 4;
  EXPECT_EQ(FireDispatch::Of(*t().gm).GetTargetBuilding(), nullptr);
  EXPECT_FALSE(t().gm->CheckBuildingBurning());
  EXPECT_EQ(FireDispatch::Of(*t().gm).GetBuildingState(BuildingState::burnt), t().b(1).object());
  EXPECT_EQ(FireDispatch::Of(*t().gm).GetBuildingState(BuildingState::clean), t().b(0).object());
  EXPECT_EQ(FireDispatch::Of(*t().gm).GetBuildingState(BuildingState::light), nullptr);
}

TEST_F(Dispatch, DispatchWithoutCandidateChangesNothingButTheCallStillCharges) {
  Make(FireStreet(store));
  t().Burn(0);
  t().b(0).numberFiremanRegister = 4;
  t().gm->canCallFirecar = true;  // stale ready face
  t().Call();
  EXPECT_EQ(t().truck->stateCar, 0);
  EXPECT_EQ(t().gm->moneyOffset, "1000");  // comes back at the next start
  EXPECT_TRUE(t().city->runSpawnFirecar);
}

// The dispatch that completes building 0's registration during tutorial step 4 advances the
// tutorial; at any other step it does not.
TEST_F(Dispatch, TutorialStepFourFollowsTheFirstBuildingsTruck) {
  for (int step : {4, 3}) {
    SCOPED_TRACE(step);
    store.DeleteAll();
    Make(FireStreet(store));
    t().Burn(0);
    t().gm->tutorialStep = step;
    t().gm->usingBoost = true;
    t().b(0).numberFireman = 2;
    game::FireDispatch::Of(*t().gm).ButFireCar();
    EXPECT_EQ(t().b(0).numberFiremanRegister, 2);
    EXPECT_EQ(t().gm->tutorialStep, step == 4 ? 5 : 3);
    EXPECT_EQ(t().rig->isFollow, step == 4);
    EXPECT_EQ(t().rig->targetFollowObject(), step == 4 ? t().truck->object() : nullptr);
  }
}

// During the tutorial the camera glides to the world origin when the last needed fireman
// starts spraying.
TEST_F(Dispatch, TutorialCameraGoesHomeWhenTheCountIsComplete) {
  Make(FireStreet(store));
  t().Burn(0);
  t().gm->tutorialStep = 5;
  t().b(0).numberFireman = 1;
  game::FireDispatch::Of(*t().gm).ButFireCar();
  t().Run(4);
  EXPECT_TRUE(t().b(0).setFireTime);
  EXPECT_TRUE(t().rig->isMovePoint || t().rig->object()->position() == engine::Vec3(0, 0, 0));
  EXPECT_EQ(t().rig->targetMovePoint(), engine::Vec3(0, 0, 0));
}

TEST_F(Dispatch, DumpShowsButtonTrucksAndFiremen) {
  Make(FireStreet(store));
  t().Burn(1);
  t().Call();
  nlohmann::json dump = game::DumpFire(t().world);
  EXPECT_EQ(dump["callButton"]["canCallFirecar"], false);
  EXPECT_EQ(dump["callButton"]["message"], kNotReady);
  EXPECT_EQ(dump["callButton"]["spawn"]["running"], true);
  ASSERT_EQ(dump["trucks"].size(), 1u);
  EXPECT_EQ(dump["trucks"][0]["stateCar"], 1);
  EXPECT_EQ(dump["trucks"][0]["target"], 1);
  EXPECT_EQ(dump["firemen"].size(), 0u);  // the template is not a fireman of the game
  t().Run(7);
  dump = game::DumpFire(t().world);
  ASSERT_EQ(dump["firemen"].size(), 1u);
  EXPECT_EQ(dump["firemen"][0]["state"], "spraying");
  EXPECT_EQ(dump["firemen"][0]["building"], 1);
  EXPECT_EQ(dump["firemen"][0]["slot"], t().b(1).listIndexPointFireman[0]);
  EXPECT_EQ(dump["trucks"].size(), 2u);
  EXPECT_EQ(dump["callButton"]["canCallFirecar"], true);
}

TEST_F(Dispatch, CrewFormulas) {
  Make(FireStreet(store));
  struct Case {
    int level;
    float move, fight;
  };
  for (const Case& c : {Case{1, 1.0f / 3.0f, 0.5f}, Case{14, 14.0f / 3.0f, 7}, Case{15, 5, 7.5f}, Case{40, 5, 20}}) {
    t().gm->levelFireman = c.level;
    EXPECT_FLOAT_EQ(t().gm->GetSpeedMoveFireman(), c.move) << c.level;
    EXPECT_FLOAT_EQ(t().gm->GetSpeedFightFireman(), c.fight) << c.level;
  }
}

}  // namespace
