// The truck's drive and stops, the spawned copy, the firemen's run, spray and exit, the
// restart in the middle of a fire, and the generic path follower.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log.h"
#include "game/fire/fire_dispatch.h"
#include "game/fire/follower.h"
#include "support/town_builder.h"

using namespace testtown;

namespace {

struct Trip : ::testing::Test {
  engine::MemoryStore store;
  std::unique_ptr<Town> town;
  void Make(TownBuilder plan) {
    town.reset();
    town = plan.FirstFrame().Build();
  }
  Town& t() { return *town; }
  // Sends the scene truck to building i directly, as the dispatch does after its choice.
  void Send(int i, int crew = 1) {
    t().b(i).numberFiremanRegister += crew;
    t().truck->numberFireman = crew;
    t().truck->SetMove(&t().b(i));
  }
};

// speedUpUse + speedMove + min(levelFireman / 3, 5) units per second along the truck's facing.
TEST_F(Trip, TruckSpeedFollowsTheCrewLevelAndTheSpeedUp) {
  struct Case {
    int level;
    float speedUp;
    float speed;
  };
  for (const Case& c : {Case{1, 1, 6.3333333f}, Case{15, 1, 11}, Case{40, 1, 11}, Case{15, 5, 15}}) {
    SCOPED_TRACE(c.level);
    Make(FireStreet(store));
    t().Burn(0);
    t().gm->levelFireman = c.level;
    t().gm->speedUpUse = c.speedUp;
    Send(0);
    // The first waypoint is the node the truck stands on: reached at once, without moving.
    t().Frame(0.1f);
    EXPECT_EQ(t().truck->indexPath, 1);
    EXPECT_EQ(t().truck->object()->position(), t().node("Node1")->position());
    t().Frame(0.1f);
    EXPECT_NEAR(t().truck->object()->position().z, c.speed * 0.1f, 1e-4f);
  }
}

// The truck turns by at most frame time x 300 x speed / 5 degrees a frame.
TEST_F(Trip, TruckTurnsAtALimitedRate) {
  Make(FireStreet(store));
  t().Burn(0);
  t().truck->object()->SetRotation(engine::Quat::Euler(0, 90, 0));  // facing +x, A is at +z
  Send(0);
  t().Frame(0.01f);
  t().Frame(0.01f);
  const float turned = engine::Angle(engine::Quat::Euler(0, 90, 0), t().truck->object()->rotation());
  EXPECT_NEAR(turned, 0.01f * 300 * 6.3333333f / 5, 1e-2f);
}

// A waypoint counts as reached within 0.2 units horizontally, whatever the height.
TEST_F(Trip, WaypointsIgnoreHeight) {
  Make(FireStreet(store));
  t().Burn(0);
  engine::Object* a = t().node("A")->object();
  a->SetLocalPosition({a->localPosition().x, 3, a->localPosition().z});
  Send(0);
  t().Run(2.5f);
  EXPECT_EQ(t().truck->nodeCurrent, t().node("A"));
  EXPECT_EQ(t().truck->object()->position().y, 0);
  EXPECT_NEAR(t().truck->object()->position().z, 10, 1e-4f);
  EXPECT_EQ(t().Firemen().size(), 1u);
}

TEST_F(Trip, BusyTruckKeepsItsRouteAndRepeatsAreIgnored) {
  Make(FireStreet(store));
  t().Burn(0);
  t().Burn(1);
  Send(0);
  const auto route = t().truck->listPath;
  t().truck->SetMove(&t().b(1));
  EXPECT_EQ(t().truck->buildTarget, &t().b(0));
  EXPECT_EQ(t().truck->listPath, route);
  // Not busy but the same target, or a target at the node it stands on: ignored as well.
  t().truck->isBusy = false;
  t().truck->SetMove(&t().b(0));
  EXPECT_EQ(t().truck->listPath, route);
  t().b(1).myNode = t().node("Node1");
  t().truck->SetMove(&t().b(1));
  EXPECT_EQ(t().truck->buildTarget, &t().b(0));
}

// Firemen leave the truck 0.5 s apart; a gold truck stands 2 s instead of 1.
TEST_F(Trip, CrewLeavesHalfASecondApartAndTheGoldTruckStandsLonger) {
  for (bool gold : {false, true}) {
    SCOPED_TRACE(gold);
    store.DeleteAll();
    Make(FireStreet(store));
    t().Burn(0);
    if (gold) t().truck->SetGoldTruck();
    Send(0, 2);
    while (t().Firemen().empty()) t().Frame();
    // The drop frame: the first fireman's run (no delay) starts in its scheduler step.
    ASSERT_EQ(t().Firemen().size(), 2u);
    FireManManager* first = t().b(0).myFireman[0].Get();
    FireManManager* second = t().b(0).myFireman[1].Get();
    EXPECT_TRUE(first->isMove);
    EXPECT_EQ(first->nowAniName, "Run");
    EXPECT_FLOAT_EQ(first->nowAniSpeed, 2.4f);
    EXPECT_FALSE(second->isMove);
    t().Run(0.46f);
    EXPECT_FALSE(second->isMove);
    t().Run(0.06f);
    EXPECT_TRUE(second->isMove);
    EXPECT_EQ(second->isGoldTruck, gold);
    // Standing since the drop, about 0.54 s ago.
    t().Run(0.54f);
    EXPECT_EQ(t().truck->stateCar, gold ? 1 : 2);
    t().Run(1.0f);
    EXPECT_EQ(t().truck->stateCar, 2);
  }
}

// The spawn timer's copy starts afresh: a dispatched gold truck's flag, stand and route are not
// copied, and it shows exactly one normal skin.
TEST_F(Trip, SpawnedCopyStartsIdleAndPlain) {
  Make(FireStreet(store));
  t().Burn(0);
  game::FireDispatch::Of(*t().gm).RewardGoldTruck();
  game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
  t().Call();
  t().Run(2.6f);  // the gold truck has dropped its crew and stands
  ASSERT_TRUE(t().truck->standCar);
  t().Run(0.5f);
  ASSERT_EQ(t().trucks().size(), 2u);
  FireCarManager* copy = t().trucks().back();
  EXPECT_FALSE(copy->isGoldTruck);
  EXPECT_FALSE(copy->standCar);
  EXPECT_FALSE(copy->isMoving);
  EXPECT_FALSE(copy->isBusy);
  EXPECT_TRUE(copy->listPath.empty());
  EXPECT_EQ(copy->buildTarget, nullptr);
  EXPECT_FALSE(copy->goldTruckSkin->activeSelf());
  int shown = 0;
  for (engine::Object* skin : copy->listSkin) shown += skin->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_NE(copy->goldTruckSkin, t().truck->goldTruckSkin);  // its own skins, not the original's
  // Its first frame does not undo a dispatch made before it.
  t().Burn(1);
  game::FireDispatch::Of(*t().gm).ButFireCar();
  ASSERT_EQ(copy->stateCar, 1);
  t().Frame();
  EXPECT_EQ(copy->stateCar, 1);
  EXPECT_TRUE(copy->isMoving);
}

TEST_F(Trip, CelebrationCancelsAPendingRunAndTheFiremanVanishesWithAnEffect) {
  Make(FireStreet(store));
  t().Burn(0);
  engine::Object* copy = t().world.Instantiate(*t().firemanTemplate, t().firemen);
  copy->SetActive(true);
  FireManManager* fireman = copy->GetComponent<FireManManager>();
  fireman->buildBurnt = &t().b(0);
  fireman->MoveToPoint(t().b(0).pointFireMan->Child(0), 5, false);
  const engine::Vec3 yawBefore = copy->rotation().ToEuler();
  fireman->SetHappy(1);
  EXPECT_EQ(fireman->nowAniName, "JumpB");
  EXPECT_NEAR(copy->rotation().ToEuler().y, yawBefore.y + 180, 1e-3f);
  EXPECT_FALSE(fireman->IsInvoking("SetMove"));
  t().Run(0.9f);
  EXPECT_FALSE(copy->isDying());
  t().Run(0.2f);
  EXPECT_EQ(t().Firemen().size(), 0u);
  engine::Object* poof = t().world.Find("Poof");
  ASSERT_NE(poof, nullptr);
  t().Run(1.1f);
  EXPECT_EQ(t().world.Find("Poof"), nullptr);
}

// The fire from call to light: four paid firemen, each taking one fee out of escrow; when the
// count is complete the countdown runs, and after it the firemen celebrate and vanish.
TEST_F(Trip, FireOutSendsTheFiremenAway) {
  Make(FireStreet(store).Buildings(1, 4));
  t().Burn(0);
  t().gm->usingBoost = true;
  t().b(0).timeBurning = 6;
  for (int call = 0; call < 2; ++call) {
    game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
    ASSERT_TRUE(t().gm->canCallFirecar);
    t().Call();
    t().Run(3.1f);
  }
  t().Run(2);
  EXPECT_EQ(t().b(0).countFireman, 4);
  EXPECT_TRUE(t().b(0).setFireTime);
  EXPECT_EQ(t().gm->moneyOffset, "0");
  EXPECT_EQ(t().gm->totalMoney, "8000");
  t().Run(6);
  EXPECT_EQ(t().b(0).buildState, BuildingState::light);
  for (FireManManager* f : t().Firemen()) EXPECT_EQ(f->nowAniName, "JumpB");
  t().Run(3.5f);
  EXPECT_EQ(t().Firemen().size(), 0u);
}

// A fire's spawned truck and its firemen go back to the city's pools when they leave, and
// the next fire's spawn and crew are the same objects again, each in a fresh copy's state;
// what still pointed at them from the first fire reads nothing.
TEST_F(Trip, TrucksAndFiremenComeBackFromTheirPoolsAsFreshCopies) {
  Make(FireStreet(store).Buildings(1, 4));
  t().gm->usingBoost = true;  // two firemen per truck
  t().b(0).timeBurning = 6;
  auto fire = [&] {
    t().Burn(0);
    for (int call = 0; call < 2; ++call) {
      game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
      ASSERT_TRUE(t().gm->canCallFirecar);
      t().Call();
      t().Run(3.1f);
    }
  };
  fire();
  FireCarManager* spawned = t().trucks().at(1);  // the first copy, sent by the second call
  std::vector<engine::Weak<FireManManager>> firstCrew(t().b(0).myFireman.begin(), t().b(0).myFireman.end());
  ASSERT_EQ(firstCrew.size(), 4u);
  t().Run(20);
  ASSERT_EQ(t().b(0).buildState, BuildingState::light);
  EXPECT_EQ(t().city->parkedFireCars, (std::vector<FireCarManager*>{spawned}));
  EXPECT_EQ(t().city->parkedFiremen.size(), 4u);
  for (const auto& fireman : firstCrew) EXPECT_EQ(fireman.Get(), nullptr);
  std::vector<engine::Object*> parked;
  for (const auto& p : t().city->parkedFiremen) parked.push_back(p.fireman);

  t().b(0).timeBurning = 6;
  t().b(0).ClearLastFire();  // as the label's fire button does
  t().Burn(0);
  ASSERT_TRUE(t().gm->canCallFirecar) << t().Message();
  t().Call();  // sends the idle copy; the spawn timer revives the parked one
  t().Run(3.1f);
  ASSERT_EQ(t().trucks().back(), spawned);
  EXPECT_TRUE(t().city->parkedFireCars.empty());
  EXPECT_EQ(spawned->stateCar, 0);
  EXPECT_EQ(spawned->nodeCurrent, t().node("Node1"));
  EXPECT_FALSE(spawned->standCar || spawned->isMoving || spawned->isBusy || spawned->isGoldTruck);
  EXPECT_TRUE(spawned->listPath.empty());
  EXPECT_NEAR(engine::Distance(spawned->object()->position(), t().node("Node1")->position()), 0, 1e-4f);
  // The first truck's crew of this fire: two of the parked firemen, fresh.
  t().Run(3);
  const std::vector<FireManManager*> crew = t().Firemen();
  ASSERT_EQ(crew.size(), 2u);
  for (FireManManager* fireman : crew) {
    EXPECT_NE(std::find(parked.begin(), parked.end(), fireman->object()), parked.end());
    EXPECT_EQ(fireman->buildBurnt, &t().b(0));
    EXPECT_FALSE(fireman->isGoldTruck);
  }
  EXPECT_EQ(t().city->parkedFiremen.size(), 2u);
  // Nothing piles up: the second fire makes no new truck or fireman.
  game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
  t().Call();
  t().Run(20);
  ASSERT_EQ(t().b(0).buildState, BuildingState::light);
  EXPECT_EQ(t().city->parkedFiremen.size(), 4u);
  EXPECT_EQ(t().Firemen().size(), 0u);
  EXPECT_EQ(t().city->parkedFireCars.size(), 1u);
  EXPECT_EQ(t().trucks().size(), 1u);
}

// A slot close beside a fireman lies inside the tightest circle he can run (turning at
// 60 x speed degrees per second at speed units per second): turning while running he would
// circle it for ever. He turns on the spot instead and arrives.
TEST_F(Trip, SlotCloseBesideTheFiremanIsReached) {
  Make(FireStreet(store));
  t().Burn(0);
  engine::Object* slot = t().b(0).pointFireMan->Child(0);
  for (const float side : {1.4f, -1.4f, 0.5f}) {
    engine::Object* copy = t().world.Instantiate(*t().firemanTemplate, t().firemen);
    copy->SetActive(true);
    copy->SetPosition(slot->position() + engine::Vec3{side, 0, 0});
    copy->SetRotation(engine::Quat::Identity());  // facing along +z, the slot square to his side
    FireManManager* fireman = copy->GetComponent<FireManManager>();
    fireman->buildBurnt = &t().b(0);
    fireman->MoveToPoint(slot, 0, false);
    t().Run(1.5f);
    EXPECT_EQ(fireman->nowAniName, "IdleWater") << "side " << side;
    EXPECT_LE(engine::Distance(copy->position(), slot->position()), 1e-4f) << "side " << side;
  }
}

// The fire ended while this fireman was still running: his arrival starts no new countdown.
TEST_F(Trip, LateFiremanAfterTheFireStartsNoCountdown) {
  Make(FireStreet(store));
  t().Burn(0);
  BuildingManager& b = t().b(0);
  b.countFireman = b.numberFireman;
  b.ChangeBuildingState(BuildingState::light);
  engine::Object* copy = t().world.Instantiate(*t().firemanTemplate, t().firemen);
  copy->SetActive(true);
  FireManManager* fireman = copy->GetComponent<FireManManager>();
  fireman->buildBurnt = &b;
  fireman->SetFireWater(1);
  EXPECT_FALSE(b.setFireTime);
  EXPECT_EQ(b.countFireman, b.numberFireman);
}

// Closing the game during a fire: the spraying fireman comes back in his slot, and the fee of
// the fireman still on the road is refunded.
TEST_F(Trip, RestartMidFireRestoresSprayersAndRefundsTheRoad) {
  Make(FireStreet(store).Buildings(1));
  t().Burn(0);
  t().Call();
  t().Run(3.1f);
  ASSERT_EQ(t().b(0).countFireman, 1);
  const int slot = t().b(0).listIndexPointFireman[0];
  game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
  t().Call();
  t().Run(0.5f);  // the second truck is on the road
  EXPECT_EQ(t().gm->totalMoney, "8000");
  EXPECT_EQ(t().gm->moneyOffset, "1000");
  EXPECT_EQ(t().b(0).numberFiremanRegister, 2);

  Make(FireStreet(store).Buildings(1));
  EXPECT_EQ(t().gm->totalMoney, "9000");
  EXPECT_EQ(t().gm->moneyOffset, "0");
  BuildingManager& b = t().b(0);
  EXPECT_EQ(b.buildState, BuildingState::burnt);
  EXPECT_EQ(b.countFireman, 1);
  EXPECT_EQ(b.numberFiremanRegister, 1);
  ASSERT_EQ(b.myFireman.size(), 1u);
  FireManManager* back = b.myFireman[0].Get();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->nowAniName, "IdleWater");
  EXPECT_TRUE(back->waterGun->activeSelf());
  EXPECT_EQ(back->object()->parent(), b.pointFireMan->Child(slot));
  game::FireDispatch::Of(*t().gm).UpdateButtonFirecarState();
  EXPECT_TRUE(t().gm->canCallFirecar);
}

// ---- Follower ----

struct Walk : ::testing::Test {
  engine::World world;
  engine::Object* road = world.Create("Road");
  Graph* graph = road->AddComponent<Graph>();
  Node* Add(const std::string& name, engine::Vec3 at) {
    engine::Object* o = world.Create(name, road);
    o->SetLocalPosition(at);
    Node* n = o->AddComponent<Node>();
    graph->m_Nodes.push_back(n);
    return n;
  }
};

TEST_F(Walk, FollowerWalksAFixedStepPerFrameWhateverTheFrameTime) {
  Node* a = Add("A", {0, 0, 0});
  Node* b = Add("B", {0, 0, 0.025f});
  Node* c = Add("C", {0.015f, 0, 0.025f});
  a->m_Connections = {b};
  b->m_Connections = {c};
  engine::Object* walker = world.Create("Walker");
  walker->SetLocalPosition({5, 5, 5});
  auto* follower = walker->AddComponent<Follower>();
  follower->m_Graph = graph;
  follower->m_Start = a;
  follower->m_End = c;
  // First frame: placed on A, which counts as reached at once, then one step towards B.
  world.Frame(0.5f);
  EXPECT_EQ(follower->m_Path.nodes().size(), 3u);
  EXPECT_EQ(follower->m_Current, b);
  EXPECT_NEAR(walker->position().z, 0.01f, 1e-6f);
  world.Frame(0.01f);
  EXPECT_NEAR(walker->position().z, 0.02f, 1e-6f);
  for (int i = 0; i < 6; ++i) world.Frame(3.0f);
  EXPECT_EQ(follower->m_Current, nullptr);
  EXPECT_EQ(walker->position(), c->position());
}

TEST_F(Walk, OneNodePathEndsAtOnceAndAnEmptyOneIsRefused) {
  Node* a = Add("A", {1, 2, 3});
  engine::Object* walker = world.Create("Walker");
  auto* follower = walker->AddComponent<Follower>();
  PathD one;
  one.m_Nodes = {a};
  follower->Follow(one);
  EXPECT_EQ(walker->position(), a->position());
  EXPECT_EQ(follower->m_Current, nullptr);

  engine::LogCapture log;
  walker->SetLocalPosition({9, 9, 9});
  follower->Follow(PathD());
  EXPECT_EQ(walker->position(), engine::Vec3(9, 9, 9));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
