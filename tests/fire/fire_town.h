/*
 * Seeds a save store, wires one playable city into an engine world by hand, and gives tests short
 * verbs to drive it. Construction runs no frames, so a test sets fires with Burn, presses the
 * button with Call, and then steps time with Frame or Run before looking at trucks or firemen. The
 * public pointers lead straight to the live objects that Build created, so tests can both inspect
 * and change game state. The store is borrowed, which lets a second town on the same store start
 * from what the first one saved.
 */
#pragma once
// A small town for the fire response, built in code: a GameManager with the call button, one
// city with a road network, its scene truck and spawn timer, burning-capable buildings with
// fireman slots, and a fireman template.
//
//   Node1 (0,0,0) start ---- A (0,0,10) ---- B (10,0,10)        (two-way roads)
//     |  one way down to NodeEnd (0,0,-10)
//   Building i stands beside node A, B, ... with its slots around it.
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/store/memory_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/cities/level_map.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/game.h"
#include "game/core/save_keys.h"
#include "game/fire/fire_car_manager.h"
#include "game/fire/fire_components.h"
#include "game/buildings/fire_man_manager.h"
#include "game/roads/graph.h"
#include "game/fire/fire_dispatch.h"

namespace firetest {

using namespace game;

struct FireTownOptions {
  int buildings = 2;
  int slots = 3;
  // Used only when the store holds no balance yet; an existing save wins.
  std::string money = "10000";
  bool tutorialDone = true;
};

class FireTown {
 public:
  // Seeding comes before Build, so the game objects are created over a store that already has its
  // values. Both writes are conditional: with a saved balance of 8000, a new town given the
  // default 10000 still starts from 8000. The store must outlive the town.
  explicit FireTown(engine::MemoryStore& store, FireTownOptions options = {}) : store_(store), options_(options) {
    RegisterFireComponents();
    world.SetStore(&store_);
    world.SetAnalytics(&analytics);
    if (options_.tutorialDone && store_.GetInt(kKeyNumberPlayGame, 0) == 0) store_.SetInt(kKeyNumberPlayGame, 1);
    if (!store_.HasKey(kKeyTotalMoney)) store_.SetString(kKeyTotalMoney, options_.money);
    store_.Flush();
    Build();
  }
  // A copy would hold raw pointers into the first town's world.
  FireTown(const FireTown&) = delete;
  FireTown& operator=(const FireTown&) = delete;

  engine::World world{11};
  engine::RecordingAnalytics analytics;
  // Build fills these pointers in; the objects are created through world and never deleted here.
  GameManager* gm = nullptr;
  LevelMap* city = nullptr;
  Graph* graph = nullptr;
  std::vector<Node*> nodes;  // Node1, NodeEnd, then one per building
  FireCarManager* truck = nullptr;
  engine::Object* firemen = nullptr;  // containFireman
  engine::Object* firemanTemplate = nullptr;
  std::vector<BuildingManager*> buildings;
  CameraManager* camera = nullptr;

  BuildingManager& b(int i) { return *buildings.at(i); }
  // Returns the first node with this exact name, or null when there is none.
  Node* node(const std::string& name) const {
    for (Node* n : nodes)
      if (n->name() == name) return n;
    return nullptr;
  }
  // The live list, not a copy, so its size can change as frames run.
  std::vector<FireCarManager*>& trucks() { return city->listFireCar; }
  // Searches only below the container, so a fireman parented elsewhere, such as in a building's
  // slot, is not returned.
  std::vector<FireManManager*> Firemen() const {
    return firemen->GetComponentsInChildren<FireManManager>(true);
  }

  void Frame(float dt = 0.02f) { world.Frame(dt); }
  void Run(float seconds, float dt = 0.02f) {
    // Adding a half rounds to the nearest frame: 0.5 s at 0.02 gives 25 frames even if the
    // division lands just under 25.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }
  // Sets building i on fire the way the label's confirmed fire button ends: the wallet update
  // that follows re-evaluates the call button.
  void Burn(int i) {
    // The state changes first, so the button is evaluated with this building already burnt.
    b(i).ChangeBuildingState(BuildingState::burnt);
    FireDispatch::Of(*gm).UpdateButtonFirecarState();
  }
  void Call() { FireDispatch::Of(*gm).ButCallFirecar(); }
  const std::string& Message() const { return gm->textMessageFirecar->text; }

 private:
  engine::Object* Child(engine::Object* parent, const std::string& name, bool active = true) {
    engine::Object* o = world.Create(name, parent);
    o->SetActive(active);
    return o;
  }
  // Needs graph to be set. The order of calls matters twice: the graph's list order takes part in
  // breaking ties between equal routes, and Build later finds building nodes by index.
  Node* AddNode(engine::Object* road, const std::string& name, engine::Vec3 at) {
    engine::Object* o = Child(road, name);
    o->SetLocalPosition(at);
    Node* n = o->AddComponent<Node>();
    graph->m_Nodes.push_back(n);
    nodes.push_back(n);
    return n;
  }
  static void TwoWay(Node* a, Node* b) {
    a->m_Connections.push_back(b);
    b->m_Connections.push_back(a);
  }

  void Build() {
    // The guard lives until Build returns, by which time every reference below has been assigned.
    engine::DeferLifecycle defer(world);
    engine::Object* templates = Child(nullptr, "Templates", false);
    firemanTemplate = Child(templates, "Fireman");
    auto* fm = firemanTemplate->AddComponent<FireManManager>();
    fm->waterGun = Child(firemanTemplate, "Gun", false);
    fm->myAni = firemanTemplate->AddComponent<engine::Animator>();
    fm->effectDestroy = Child(templates, "Poof");

    engine::Object* canvas = Child(nullptr, "Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Object* button = Child(canvas, "ButFireCar");
    engine::Object* rig = Child(nullptr, "CameraRig");
    rig->SetLocalPosition({5, 0, 5});
    camera = rig->AddComponent<CameraManager>();
    engine::Object* game = Child(nullptr, "Game");
    gm = game::AddGameManager(*game);
    gm->myCamera = camera;
    gm->myAudioOneShot = game->AddComponent<engine::AudioSource>();
    gm->listFiremanPre = {firemanTemplate};
    gm->textTotalMoney = Child(canvas, "Money")->AddComponent<engine::Text>();
    gm->butFireCar = button->AddComponent<engine::Button>();
    gm->processFirecar = Child(button, "Process")->AddComponent<engine::Image>();
    gm->textNameFirecar = Child(button, "Name")->AddComponent<engine::Text>();
    gm->textMoneyFirecar = Child(button, "Price")->AddComponent<engine::Text>();
    gm->textMessageFirecar = Child(button, "Message")->AddComponent<engine::Text>();
    gm->messageFirecar = Child(button, "MessageBox", false);
    gm->iconFirecar = Child(button, "Icon")->AddComponent<engine::Image>();

    engine::Object* cityObject = Child(nullptr, "City0");
    city = cityObject->AddComponent<LevelMap>();
    gm->listLevelMap = {cityObject};

    engine::Object* road = Child(cityObject, "Road");
    graph = road->AddComponent<Graph>();
    Node* start = AddNode(road, "Node1", {0, 0, 0});
    Node* exit = AddNode(road, "NodeEnd", {0, 0, -10});
    // Linked in one direction only, so no route leads back from NodeEnd into town.
    start->m_Connections.push_back(exit);
    Node* previous = start;
    for (int i = 0; i < options_.buildings; ++i) {
      const engine::Vec3 at = i == 0 ? engine::Vec3{0, 0, 10} : engine::Vec3{10.0f * i, 0, 10};
      // Names are single letters, which suits up to 26 buildings. Each node joins the previous
      // one, so the third, C, stands at (20,0,10) and is reached through A and B.
      Node* n = AddNode(road, std::string(1, static_cast<char>('A' + i)), at);
      TwoWay(previous, n);
      previous = n;
    }

    firemen = Child(cityObject, "Firemen");
    engine::Object* truckObject = Child(cityObject, "Truck");
    truck = truckObject->AddComponent<FireCarManager>();
    truck->myGraph = graph;
    // The truck needs no placing, since Node1 lies at the origin.
    truck->nodeStart = start;
    truck->nodeCurrent = start;
    truck->nodeEnd = exit;
    truck->listSkin = {Child(truckObject, "Red"), Child(truckObject, "Blue")};
    truck->goldTruckSkin = Child(truckObject, "Gold", false);
    truck->containFireman = firemen;
    // The scene truck is registered only here; Build adds nothing to the list that trucks()
    // returns.
    city->levelCar = truck;

    for (int i = 0; i < options_.buildings; ++i) {
      // Skips Node1 and NodeEnd, so building 0 gets A and building 1 gets B.
      Node* n = nodes[2 + i];
      engine::Object* o = Child(cityObject, "Building" + std::to_string(i));
      o->SetLocalPosition(n->object()->localPosition() + engine::Vec3{-4, 0, 0});
      auto* building = o->AddComponent<BuildingManager>();
      building->idBuilding = i;
      building->myNode = n;
      building->buildClean = Child(o, "Clean");
      building->buildBurnt = Child(o, "Burnt");
      building->buildFire = Child(o, "Fire");
      building->buildLight = Child(o, "Light");
      building->pointFireMan = Child(o, "Slots");
      for (int k = 0; k < options_.slots; ++k) {
        engine::Object* slot = Child(building->pointFireMan, "Slot" + std::to_string(k));
        // Slots are one unit apart, starting at -1: three of them sit at x = -1, 0 and 1, which
        // centres the default row.
        slot->SetLocalPosition({static_cast<float>(k) - 1.0f, 0, 2});
      }
      // Both lists are filled in the same order as idBuilding, so b(i) is the building with id i.
      city->levelBuildings.push_back(building);
      buildings.push_back(building);
    }
  }

  engine::MemoryStore& store_;
  FireTownOptions options_;
};

}  // namespace firetest
