// Pedestrians: the order a route is walked in, standing at every waypoint, the walk-once
// walker that waits, is sent off and vanishes, cheering, onlookers of a building whose fire
// goes out, and routes the content got wrong.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log.h"
#include "game/ambience_components.h"
#include "support/town_builder.h"

using namespace testtown;

namespace {

struct Walk : ::testing::Test {
  std::unique_ptr<engine::World> owned = std::make_unique<engine::World>(3);
  engine::World& world = *owned;
  // A fresh world for the next case of a table.
  engine::World& Fresh() {
    owned = std::make_unique<engine::World>(3);
    return *owned;
  }
  void Run(float seconds, float dt = 0.02f) { Run(*owned, seconds, dt); }
  static void Run(engine::World& world, float seconds, float dt = 0.02f) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }
  // The waypoints stood at, in order, the starting one first, over `seconds`; each stand is
  // checked to play its waypoint's animation and to draw its waypoint's stand time.
  static std::vector<int> Stands(engine::World& world, PeopleManager& p, float seconds, float dt = 0.02f) {
    std::vector<int> visited;
    bool wasMoving = true;
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      world.Frame(dt);
      if (wasMoving && !p.isMoving) {
        visited.push_back(p.currentPoint);
        EXPECT_EQ(p.nowAniName, "Stand" + std::to_string(p.currentPoint));
        EXPECT_EQ(p.timeStand, p.listPath[p.currentPoint].listTime.x);
        EXPECT_EQ(p.myCharater->position(), p.listPath[p.currentPoint].listPoint->position());
      }
      wasMoving = p.isMoving;
    }
    return visited;
  }
};

TEST_F(Walk, RoutesAreWalkedBackAndForthOrInALoop) {
  struct Case {
    const char* name;
    std::vector<engine::Vec3> points;
    bool pathReverse;
    int start;
    std::vector<int> stands;
  };
  const std::vector<engine::Vec3> three = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}};
  const std::vector<engine::Vec3> two = {{0, 0, 0}, {0, 0, 4}};
  const std::vector<engine::Vec3> four = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
  for (const Case& c : {Case{"three, back and forth", three, true, 0, {0, 1, 2, 1, 0, 1, 2, 1}},
                        Case{"three, loop", three, false, 0, {0, 1, 2, 0, 1, 2, 0, 1}},
                        Case{"two, back and forth", two, true, 0, {0, 1, 0, 1, 0}},
                        Case{"two, loop", two, false, 0, {0, 1, 0, 1, 0}},
                        Case{"four, loop from the second", four, false, 1, {1, 2, 3, 0, 1, 2}},
                        Case{"four, back and forth from the third", four, true, 2, {2, 3, 2, 1, 0, 1}}}) {
    SCOPED_TRACE(c.name);
    engine::World& w = Fresh();
    RouteOptions o;
    o.points = c.points;
    o.pathReverse = c.pathReverse;
    o.currentPoint = c.start;
    o.times.assign(c.points.size(), {0.5f, 0.5f});
    PeopleManager* p = AddWalker(w, nullptr, "Walker", o);
    std::vector<int> visited = Stands(w, *p, 40);
    visited.resize(std::min(visited.size(), c.stands.size()));
    EXPECT_EQ(visited, c.stands);
  }
}

// The stand time is drawn from the waypoint's range, and walking starts when it has passed.
TEST_F(Walk, StandTimeComesFromTheWaypointsRange) {
  RouteOptions o;
  o.times = {{2, 3}, {1, 1}, {1, 1}};
  PeopleManager* p = AddWalker(world, nullptr, "Walker", o);
  world.Frame(0.02f);
  EXPECT_GE(p->timeStand, 2);
  EXPECT_LE(p->timeStand, 3);
  EXPECT_FALSE(p->isMoving);
  EXPECT_EQ(p->nowAniName, "Stand0");
  EXPECT_EQ(p->nextPath->name(), "W1");
  Run(p->timeStand - 0.1f);
  EXPECT_FALSE(p->isMoving);
  Run(0.2f);
  EXPECT_TRUE(p->isMoving);
  EXPECT_EQ(p->nowAniName, "Walk");
  EXPECT_EQ(p->myAnimator->CurrentClip(0), "Walk");
  // Facing the next waypoint (+z) and walking at 2 units a second.
  const float z = p->myCharater->position().z;
  world.Frame(0.5f);
  EXPECT_NEAR(p->myCharater->position().z - z, 1.0f, 1e-4f);
  EXPECT_NEAR(p->myCharater->position().x, 0, 1e-4f);
}

// One long frame steps past the waypoint: it still counts as reached instead of the figure
// walking off the route for ever.
TEST_F(Walk, ALongFrameDoesNotStepPastTheWaypoint) {
  RouteOptions o;
  o.points = {{0, 0, 0}, {0, 0, 1.5f}, {4, 0, 1.5f}};
  o.times = {{0, 0}, {5, 5}, {5, 5}};
  PeopleManager* p = AddWalker(world, nullptr, "Walker", o);
  world.Frame(0.02f);
  world.Frame(0.02f);
  ASSERT_TRUE(p->isMoving);
  world.Frame(1.0f);  // 2 units of walk for a 1.5-unit leg
  EXPECT_FALSE(p->isMoving);
  EXPECT_EQ(p->currentPoint, 1);
  EXPECT_EQ(p->myCharater->position(), (engine::Vec3{0, 0, 1.5f}));
}

// A walk-once walker waits at its first waypoint until it is sent off, cheers, sets off 3 s
// (+ its delay) later, walks to the end once and vanishes in an effect that lasts 2 s.
TEST_F(Walk, WalkOnceWaitsIsSentOffAndVanishes) {
  RouteOptions o;
  o.runOneTime = true;
  o.times = {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}};
  PeopleManager* p = AddWalker(world, nullptr, "Walker", o);
  Run(60);
  EXPECT_FALSE(p->isMoving);
  EXPECT_EQ(p->currentPoint, 0);

  p->SetMoveDelay(1);
  EXPECT_EQ(p->nowAniName, "Happy");
  EXPECT_EQ(p->myAnimator->CurrentClip(0), "Happy");
  Run(3.9f);
  EXPECT_FALSE(p->isMoving);
  Run(0.2f);
  EXPECT_TRUE(p->isMoving);

  // 4 + 4 units at 2 a second with a half-second stand in between.
  Run(4.0f);
  EXPECT_FALSE(p->vanished);
  engine::Object* effect = nullptr;
  for (int i = 0; i < 30 && effect == nullptr; ++i) {
    world.Frame(0.02f);
    effect = world.Find("Poof");
  }
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(p->vanished);
  EXPECT_FALSE(p->object()->activeSelf());
  EXPECT_EQ(effect->position(), (engine::Vec3{4, 0, 4}));
  Run(1.9f);
  EXPECT_NE(world.Find("Poof"), nullptr);
  Run(0.2f);
  EXPECT_EQ(world.Find("Poof"), nullptr);

  // A second building's fire finds it gone: nothing happens.
  p->SetMoveDelay(0);
  Run(4);
  EXPECT_FALSE(p->isMoving);
  EXPECT_FALSE(p->object()->activeSelf());
}

// Told to cheer while walking, a walker keeps walking with the cheer until its next arrival;
// the pending set-off then replays the walk.
TEST_F(Walk, CheeringWhileWalkingKeepsWalking) {
  RouteOptions o;
  o.points = {{0, 0, 0}, {0, 0, 6}, {6, 0, 6}};
  o.times = {{0, 0}, {10, 10}, {10, 10}};
  PeopleManager* p = AddWalker(world, nullptr, "Walker", o);
  Run(0.5f);
  ASSERT_TRUE(p->isMoving);
  const float z = p->myCharater->position().z;
  p->SetMoveDelay(0);
  EXPECT_EQ(p->nowAniName, "Happy");
  Run(1);
  EXPECT_TRUE(p->isMoving);
  EXPECT_GT(p->myCharater->position().z, z + 1.9f);
  EXPECT_EQ(p->nowAniName, "Happy");
  Run(1.8f);  // arrives at W1 after 3 s of walk
  EXPECT_FALSE(p->isMoving);
  EXPECT_EQ(p->nowAniName, "Stand1");
  Run(1);  // the set-off 3 s after the cheer cuts the 10-s stand short
  EXPECT_TRUE(p->isMoving);
  EXPECT_EQ(p->nowAniName, "Walk");
}

// An animation asked for while the walker is hidden is remembered and played once it shows.
TEST_F(Walk, HiddenWalkerReplaysItsAnimationWhenShown) {
  PeopleManager* p = AddWalker(world, nullptr, "Walker");
  world.Frame(0.02f);
  p->object()->SetActive(false);
  p->SetMoveDelay(0);
  EXPECT_EQ(p->nowAniName, "Happy");
  EXPECT_NE(p->myAnimator->CurrentClip(0), "Happy");
  p->object()->SetActive(true);
  EXPECT_EQ(p->myAnimator->CurrentClip(0), "Happy");
}

// Routes that break the rules are logged and the walker stays put; nothing crashes.
TEST_F(Walk, BrokenRoutesAreLoggedAndStayPut) {
  struct Case {
    const char* name;
    std::vector<engine::Vec3> points;
    int start;
    bool dropFigure;
  };
  for (const Case& c : {Case{"one waypoint", {{1, 0, 1}}, 0, false},
                        Case{"no waypoint", {}, 0, false},
                        Case{"starts at the last", {{0, 0, 0}, {0, 0, 4}}, 1, false},
                        Case{"starts before the first", {{0, 0, 0}, {0, 0, 4}}, -1, false},
                        Case{"no figure", {{0, 0, 0}, {0, 0, 4}}, 0, true}}) {
    SCOPED_TRACE(c.name);
    engine::World& w = Fresh();
    engine::LogCapture capture;
    RouteOptions o;
    o.points = c.points;
    o.currentPoint = c.start;
    PeopleManager* p = AddWalker(w, nullptr, "Walker", o);
    if (c.dropFigure) p->myCharater = nullptr;
    Run(w, 5);
    p->SetMoving();
    Run(w, 1);
    EXPECT_TRUE(p->broken);
    EXPECT_FALSE(p->isMoving);
    ASSERT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(capture.lines().back().text.find("pedestrian Walker"), std::string::npos);
  }
}

// The onlookers of a building cheer when its fire is out and set off one second apart: the
// first 3 s later, the second 4 s.
TEST(Onlookers, CheerAndSetOffOneSecondApart) {
  engine::MemoryStore store;
  Town town(FireStreet(store).Buildings(1, 1));
  RegisterAmbienceComponents();
  RouteOptions o;
  o.runOneTime = true;
  engine::Object* crowd = Child(town.world, nullptr, "Crowd");
  PeopleManager* first = AddWalker(town.world, crowd, "First", o);
  PeopleManager* second = AddWalker(town.world, crowd, "Second", o);
  town.b(0).listPeoples = {first, second};
  town.b(0).timeBurning = 2;
  town.b(0).numberFireman = 1;
  town.Frame();
  town.Burn(0);
  town.Call();
  int frames = 0;
  while (town.b(0).buildState != BuildingState::light && frames++ < 3000) town.Frame();
  ASSERT_EQ(town.b(0).buildState, BuildingState::light);
  EXPECT_EQ(first->nowAniName, "Happy");
  EXPECT_EQ(second->nowAniName, "Happy");
  float startFirst = -1, startSecond = -1;
  for (int i = 1; i <= 300; ++i) {
    town.Frame();
    if (startFirst < 0 && first->isMoving) startFirst = i * 0.02f;
    if (startSecond < 0 && second->isMoving) startSecond = i * 0.02f;
  }
  EXPECT_NEAR(startFirst, 3, 0.03f);
  EXPECT_NEAR(startSecond, 4, 0.03f);
}

}  // namespace
