/*
 * Builds small scenes in code for tests to step frame by frame. AddWalker puts one configured
 * pedestrian into whatever world it is given, while AmbienceTown owns a store, analytics and a
 * world, and wires a whole game into that world in its constructor. A test then adds income
 * through Earn, advances time with Frame or Run, and inspects the result through the pointers in
 * CityParts. Those pointers refer to objects created in the world and own nothing, so they must
 * not outlive it.
 */
#pragma once
// Small scenes for the ambience: pedestrians on routes of waypoints (no game needed), and a
// game with cities whose road network carries a bank truck and its label, a badge slot and
// the watch-ad panel.
//
//   Road of every city: N0 (0,0,0) -- N1 (10,0,0) -- N2 (10,0,10)   (two-way)
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/animation.h"
#include "engine/object.h"
#include "engine/store/memory_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ambience_components.h"
#include "game/ambience/people.h"
#include "game/cities/bank_truck_manager.h"
#include "game/cities/level_map.h"
#include "game/cities/title_bank_truck.h"
#include "game/core/game_manager.h"
#include "game/game.h"
#include "game/core/save_keys.h"
#include "game/roads/graph.h"

namespace ambiencetest {

using namespace game;

// A null parent makes a root object.
inline engine::Object* Child(engine::World& world, engine::Object* parent, const std::string& name, bool active = true) {
  engine::Object* o = world.Create(name, parent);
  o->SetActive(active);
  return o;
}

struct RouteOptions {
  std::vector<engine::Vec3> points = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}};
  std::vector<engine::Vec2> times;  // per waypoint; default 1 s each
  bool pathReverse = true;
  bool runOneTime = false;
  // Copied to the walker unchecked, so a test can pass an index outside the route, such as -1.
  int currentPoint = 0;
  float speed = 2;
};

// A pedestrian "Walker" with waypoints W0, W1, ... (stand animation "StandN" at WN), a
// figure with an animator, and a vanish effect template.
inline PeopleManager* AddWalker(engine::World& world, engine::Object* parent, const std::string& name,
                                const RouteOptions& o = {}) {
  // The templates are made once per world and shared: a second walker, or one added to an
  // AmbienceTown, finds the existing parent and adds no second Poof.
  engine::Object* templates = world.Find("Templates");
  if (templates == nullptr) {
    templates = Child(world, nullptr, "Templates", false);
    Child(world, templates, "Poof");
  }
  engine::Object* root = Child(world, parent, name);
  auto* people = root->AddComponent<PeopleManager>();
  engine::Object* waypoints = Child(world, root, "Waypoints");
  for (size_t i = 0; i < o.points.size(); ++i) {
    engine::Object* point = Child(world, waypoints, "W" + std::to_string(i));
    point->SetLocalPosition(o.points[i]);
    PeoplePath step;
    step.listPoint = point;
    // A short list is padded: with three points and one entry in times, W0 uses that entry while
    // W1 and W2 get {1, 1}. Equal bounds fix the stand time.
    step.listTime = i < o.times.size() ? o.times[i] : engine::Vec2{1, 1};
    step.aniName = "Stand" + std::to_string(i);
    people->listPath.push_back(step);
  }
  engine::Object* figure = Child(world, root, "Figure");
  people->myCharater = figure;
  people->myAnimator = figure->AddComponent<engine::Animator>();
  people->myAnimator->clips = {{"Walk"}, {"Happy"}};
  // These names must match the aniName given to each step above; a three-point route ends up with
  // five clips.
  for (size_t i = 0; i < o.points.size(); ++i) people->myAnimator->clips.push_back({"Stand" + std::to_string(i)});
  people->effectDestroy = world.Find("Templates/Poof");
  people->pathReverse = o.pathReverse;
  people->runOneTime = o.runOneTime;
  people->currentPoint = o.currentPoint;
  people->speedMove = o.speed;
  return people;
}

struct CityParts {
  LevelMap* city = nullptr;
  Graph* graph = nullptr;
  // Index k holds the node named "Nk", in the same order as the graph's own m_Nodes.
  std::vector<Node*> nodes;
  BankTruckManager* truck = nullptr;
  TitleBankTruck* label = nullptr;
};

// A game of `cities` cities, each with a bank truck at N0 and its label; nothing earns
// until a test adds income with Earn().
class AmbienceTown {
 public:
  // The order matters: the store is filled and attached before Build creates the game manager, so
  // the saved value is already there for it.
  explicit AmbienceTown(int cities = 1, uint32_t seed = 7) : world(seed) {
    RegisterAmbienceComponents();
    store.SetInt(kKeyNumberPlayGame, 1);  // no tutorial
    store.Flush();
    world.SetStore(&store);
    world.SetAnalytics(&analytics);
    Build(cities);
  }
  // The world keeps pointers to this object's store and analytics, so a copy's world would point
  // into the original.
  AmbienceTown(const AmbienceTown&) = delete;
  AmbienceTown& operator=(const AmbienceTown&) = delete;

  // Declared before world so that they are destroyed after it, since the world holds pointers to
  // both.
  engine::MemoryStore store;
  engine::RecordingAnalytics analytics;
  engine::World world;
  GameManager* gm = nullptr;
  engine::Object* canvas = nullptr;
  std::vector<CityParts> cities;

  // An index out of range throws, because of at().
  CityParts& c(int i = 0) { return cities.at(i); }
  // A running income timer paying `profit` a cycle: something earns.
  void Earn(const std::string& profit) {
    // Each call adds another timer, so incomes sum: Earn("100") and Earn("20") make 120 a cycle,
    // and an offer of 150 cycles is 18000.
    RunTimeProfit record;
    record.isRun = true;
    record.totalTime = 1000;  // no cycle ends during a test
    record.profit = profit;
    gm->listRunProfit.push_back(record);
  }
  void Frame(float dt = 0.02f) { world.Frame(dt); }
  void Run(float seconds, float dt = 0.02f) {
    // Adding 0.5 rounds to the nearest frame, so 0.9 s at 0.02 gives 45 frames even if the float
    // quotient falls just below 45.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }

 private:
  engine::Object* C(engine::Object* parent, const std::string& name, bool active = true) {
    return Child(world, parent, name, active);
  }

  void Build(int count) {
    // Held for the whole of Build, because components are added first and get their fields only
    // afterwards.
    engine::DeferLifecycle defer(world);
    engine::Object* templates = C(nullptr, "Templates", false);
    C(templates, "Poof");
    canvas = C(nullptr, "Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Object* game = C(nullptr, "Game");
    gm = game::AddGameManager(*game);
    gm->textTotalMoney = C(canvas, "Money")->AddComponent<engine::Text>();
    gm->boxConfirmWatchAd = C(canvas, "BoxConfirmWatchAd", false);
    engine::Object* slot = C(canvas, "IconBadge");
    auto* slotRect = slot->AddComponent<engine::RectTransform>();
    slotRect->SetAnchoredPosition({300, 500});
    gm->iconBadge = slot->AddComponent<engine::Image>();

    for (int i = 0; i < count; ++i) {
      CityParts parts;
      engine::Object* cityObject = C(nullptr, "City" + std::to_string(i));
      parts.city = cityObject->AddComponent<LevelMap>();
      // Keeps the manager's list in step with cities, so indexLevelMap = 1 and c(1) mean the same
      // city.
      gm->listLevelMap.push_back(cityObject);
      engine::Object* road = C(cityObject, "Road");
      parts.graph = road->AddComponent<Graph>();
      // No city or road object is moved, so the networks of several cities overlap in space and
      // are separate only through their own Graph.
      const engine::Vec3 at[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
      for (int k = 0; k < 3; ++k) {
        engine::Object* n = C(road, "N" + std::to_string(k));
        n->SetLocalPosition(at[k]);
        Node* node = n->AddComponent<Node>();
        parts.graph->m_Nodes.push_back(node);
        parts.nodes.push_back(node);
      }
      // Links N0-N1 and N1-N2 in both directions. N0 and N2 have no direct link, so a route
      // between them passes N1 and is 20 units long.
      for (int k = 0; k < 2; ++k) {
        parts.nodes[k]->m_Connections.push_back(parts.nodes[k + 1]);
        parts.nodes[k + 1]->m_Connections.push_back(parts.nodes[k]);
      }
      engine::Object* truckObject = C(cityObject, "BankTruck");
      parts.truck = truckObject->AddComponent<BankTruckManager>();
      parts.truck->myGraph = parts.graph;
      // The truck object is left at its parent's origin, which is where N0 lies; changing the
      // start node means moving the truck as well.
      parts.truck->nodeCurrent = parts.nodes[0];
      parts.truck->pointTitle = C(truckObject, "PointTitle");
      parts.truck->pointTitle->SetLocalPosition({0, 3, 0});
      // Relies on the templates created at the top of Build.
      parts.truck->effectDestroy = world.Find("Templates/Poof");

      engine::Object* labelObject = C(canvas, "BankTruckLabel" + std::to_string(i));
      labelObject->AddComponent<engine::RectTransform>();
      parts.label = labelObject->AddComponent<TitleBankTruck>();
      parts.label->myBankTruck = parts.truck;
      parts.label->butEarn = C(labelObject, "ButEarn", false);
      parts.label->earMoney = C(parts.label->butEarn, "Money")->AddComponent<engine::Text>();
      parts.city->myTitleBankTruck = parts.label;
      // Stores a copy, so every field has to be filled in before this point.
      cities.push_back(parts);
    }
  }
};

}  // namespace ambiencetest
