/*
 * Loads a content folder into a throwaway world and walks the live objects for numbers, links and
 * names the game could not run with. ValidateContent and RunValidate both build a ValidationRun,
 * which gathers load errors, recipe and layout problems, scene findings and table findings into
 * one list. The scene checks share a Context: the world, the load result that turns a component
 * and field into a place in the files, and the list they append to. They run in a fixed order,
 * because the first one fills in the game manager and the cities that later ones read. A finding
 * never stops the run, so a designer sees the faults of every part that could be examined at once.
 */
#include "game/content_check/validate.h"
#include "game/content_check/recipes_check.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/analytics/analytics.h"
#include "engine/audio.h"
#include "engine/reflect.h"
#include "engine/reflect_json.h"
#include "engine/registry.h"
#include "engine/store/memory_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/soundscape.h"
#include "game/buildings/building_manager.h"
#include "game/cities/bank_truck_manager.h"
#include "game/cities/level_map.h"
#include "game/content_check/tables_check.h"
#include "game/core/game_manager.h"
#include "game/fire/fire_car_manager.h"
#include "game/roads/graph.h"
#include "game/game.h"
#include "game/rewards/loot_box.h"
#include "game/rewards/spin_wheel.h"
#include "game/core/manager.h"

namespace game {

namespace {

using engine::Component;
using engine::ContentError;
using engine::Object;

// The most firemen one ordinary truck drops (two with the crew boost). A gold truck brings at
// most as many as there are slots, so it sets no further minimum.
constexpr int kLargestTruckLoad = 2;

// Climbs to the root and tests that one object, so the answer is the same for a whole tree. Both
// conditions must hold: an active root named "Templates" counts as part of the live scene. The
// argument must not be null.
bool InTemplates(const Object* o) {
  while (o->parent()) o = o->parent();
  return o->name() == "Templates" && !o->activeSelf();
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
// A missing object prints as null without quotes, which keeps it apart from an object that really
// is named "null", printed as "null" in quotes.
std::string NameOf(const Object* o) { return o ? Quote(o->name()) : "null"; }
std::string NameOf(const Component* c) { return c ? NameOf(c->object()) : "null"; }
std::string PathOf(const Component* c) { return c && c->object() ? c->object()->Path() : "?"; }

// Lives for one CheckGameContent call. The references and the raw pointers are borrowed from the
// caller's world, load result and recipes, and nothing here is freed. It is initialised by
// position, so a new or moved field means changing the initialiser there too.
struct Context {
  engine::World& world;
  const engine::LoadResult& load;
  const RecipeNames& recipes;
  std::vector<ContentError> problems;
  // Stays null when the scene has no GameManager; the checks that read it have to test for that
  // first.
  GameManager* game = nullptr;
  std::vector<LevelMap*> cities;            // listLevelMap order; null for a broken entry
  std::vector<BuildingManager*> buildings;  // every live building, scene order
  std::vector<Graph*> graphs;

  // The place is taken by value so that a missing file name can be filled in without touching the
  // caller's copy. "scene" stands in for it, so a message still says where to look.
  void At(engine::ContentPlace place, const std::string& message) {
    if (place.file.empty()) place.file = "scene";
    problems.push_back({place.file, place.jsonPath, message});
  }
  // At a field of the component, or at its object for field "".
  void At(const Component* c, const std::string& field, const std::string& message) {
    // The field is a path inside the component, such as "listQuest/2/iconQuest", and the load
    // result maps it to the place it was read from. The scene path goes in front of the message
    // because many objects can share one name.
    At(field.empty() && c ? load.PlaceOf(c->object()) : load.PlaceOf(c, field), PathOf(c) + ": " + message);
  }
  // Collects in top-level order, tree by tree, which makes the order of reports repeatable and
  // decides which of two duplicates counts as the first. Template trees are left out whole, since
  // their objects are patterns and not part of the running town.
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> found;
    for (int i = 0; i < world.TopLevelCount(); ++i) {
      Object* top = world.TopLevel(i);
      if (InTemplates(top)) continue;
      for (T* t : top->GetComponentsInChildren<T>(true)) found.push_back(t);
    }
    return found;
  }
};

// Nodes reachable from `start` along directed connections (start included).
std::unordered_set<const Node*> Reachable(const Node* start) {
  // A breadth-first walk. A node is marked when it is queued, not when it is taken out, so each
  // one is queued once and loops in the roads end the search. A null start gives an empty set.
  std::unordered_set<const Node*> seen;
  std::deque<const Node*> queue;
  if (start) {
    seen.insert(start);
    queue.push_back(start);
  }
  while (!queue.empty()) {
    const Node* n = queue.front();
    queue.pop_front();
    for (const Node* next : n->m_Connections)
      if (next && seen.insert(next).second) queue.push_back(next);
  }
  return seen;
}

// ---- the checks ----------------------------------------------------------------------------

void CheckGameManager(Context& cx) {
  auto games = cx.All<GameManager>();
  if (games.empty()) {
    cx.At({"scene", ""}, "no GameManager in the scene (the game needs exactly one)");
    return;
  }
  // The first one found is the one the remaining checks judge; the others are reported but not
  // examined.
  cx.game = games.front();
  for (size_t i = 1; i < games.size(); ++i)
    cx.At(games[i], "", "a second GameManager (the game has exactly one; the first is at " + PathOf(games[0]) + ")");
  const auto& list = cx.game->listLevelMap;
  if (list.empty()) cx.At(cx.game, "listLevelMap", "no cities (expected the city objects, city 0 first)");
  for (size_t i = 0; i < list.size(); ++i) {
    // The list holds objects, so the city component has to be looked up on each. A failed lookup
    // is still pushed as null: the position in cx.cities is the city number used in messages and
    // in "listLevelMap/N" paths, and dropping an entry would shift those after it.
    LevelMap* city = list[i] ? list[i]->GetComponent<LevelMap>() : nullptr;
    if (!city)
      cx.At(cx.game, "listLevelMap/" + std::to_string(i),
            NameOf(list[i]) + " is not a city (expected an object with a LevelMap)");
    cx.cities.push_back(city);
  }
}

// The double-income offer reads "... for 30 minutes": the length must say the same.
void CheckGameSettings(Context& cx) {
  if (!cx.game) return;
  // 1800 is exact in a float, so a plain comparison is enough; 1799.5 would be reported.
  constexpr float kOfferedXIncomeSeconds = 30 * 60;
  if (cx.game->timeXIncome != kOfferedXIncomeSeconds)
    cx.At(cx.game, "timeXIncome",
          "timeXIncome is " + GeneralFloatText(cx.game->timeXIncome) +
              " seconds; the offer promises 30 minutes (expected 1800)");
}

// Every node once in its graph's list, every connection to a node of the same graph.
void CheckGraphs(Context& cx) {
  // Spans all the graphs, while the index below is made anew for each one. The first catches a
  // node shared between two graphs, the second a node repeated within one.
  std::unordered_map<const Node*, const Graph*> graphOf;
  for (Graph* g : cx.graphs) {
    std::unordered_map<const Node*, size_t> index;
    for (size_t i = 0; i < g->m_Nodes.size(); ++i) {
      Node* n = g->m_Nodes[i];
      std::string at = "m_Nodes/" + std::to_string(i);
      if (!n) {
        cx.At(g, at, "an empty entry (expected a node)");
        continue;
      }
      // emplace keeps the first position. A node listed at 2 and again at 5 stays indexed at 2,
      // and the report is placed at m_Nodes/5 and names 2 as the other place.
      auto [it, added] = index.emplace(n, i);
      if (!added) {
        cx.At(g, at,
              "node " + NameOf(n) + " is listed twice (also at m_Nodes/" + std::to_string(it->second) +
                  "; every node once)");
        continue;
      }
      // The first graph keeps the node in graphOf, but the node is already in this graph's index
      // too, so its connections are also tested against this graph.
      auto [other, first] = graphOf.emplace(n, g);
      if (!first)
        cx.At(g, at,
              "node " + NameOf(n) + " (" + PathOf(n) + ") is also in the graph " + PathOf(other->second) +
                  " (a node belongs to one graph)");
    }
    // A second pass, because a connection may point to a node later in the list: the index must be
    // complete before a target can be called foreign. Repeats are skipped so that a node's
    // connections are reported once per graph.
    for (size_t i = 0; i < g->m_Nodes.size(); ++i) {
      const Node* n = g->m_Nodes[i];
      if (!n || index[n] != i) continue;  // empty or a repeat: reported above
      for (size_t k = 0; k < n->m_Connections.size(); ++k) {
        const Node* to = n->m_Connections[k];
        std::string at = "m_Connections/" + std::to_string(k);
        if (!to)
          cx.At(n, at, "an empty connection (expected a node of the same graph)");
        else if (!index.count(to))
          cx.At(n, at,
                "connection to " + NameOf(to) + " (" + PathOf(to) + "), which is not in the graph " + PathOf(g) +
                    " (connections stay inside their graph)");
      }
    }
    // A node placed under the graph but missing from its list would never be routed through.
    for (Node* n : g->object()->GetComponentsInChildren<Node>(true))
      if (!index.count(n))
        cx.At(n, "", "node " + NameOf(n) + " is not listed in the m_Nodes of its graph " + PathOf(g));
  }
}

// Each city's trucks start at "Node1" and leave at "NodeEnd"; every building's node is on the
// city's roads, reachable from the start, and the exit is reachable from it.
void CheckCityRoads(Context& cx) {
  // Works from the truck outwards: city, truck, graph, start, exit, then buildings. Each step
  // needs the one before, so a missing truck or graph is reported once and the rest of that city
  // is passed over.
  for (LevelMap* city : cx.cities) {
    if (!city) continue;
    FireCarManager* car = city->levelCar;
    if (!car) {
      cx.At(city, "levelCar", "no levelCar (expected the city's fire truck)");
      continue;
    }
    Graph* graph = car->myGraph;
    if (!graph) {
      cx.At(car, "myGraph", "the truck has no myGraph (expected the city's road graph)");
      continue;
    }
    const auto& nodes = graph->m_Nodes;
    auto inGraph = [&](const Node* n) { return std::find(nodes.begin(), nodes.end(), n) != nodes.end(); };
    Node* start = car->nodeStart;
    // Set when the start exists, is in the graph and has the expected name. The reachability tests
    // below rest on it.
    bool startOk = false;
    if (!start)
      cx.At(car, "nodeStart", "no nodeStart (expected the node \"Node1\")");
    else if (!inGraph(start))
      cx.At(car, "nodeStart", "nodeStart " + NameOf(start) + " is not in the graph " + PathOf(graph));
    else if (start->object()->name() != "Node1")
      cx.At(car, "nodeStart", "nodeStart is " + NameOf(start) + " (expected the node \"Node1\", where trucks park)");
    else
      startOk = true;
    Node* end = car->nodeEnd;
    if (!end)
      cx.At(car, "nodeEnd", "no nodeEnd (expected the node \"NodeEnd\")");
    else if (!inGraph(end))
      cx.At(car, "nodeEnd", "nodeEnd " + NameOf(end) + " is not in the graph " + PathOf(graph));
    else if (end->object()->name() != "NodeEnd")
      cx.At(car, "nodeEnd", "nodeEnd is " + NameOf(end) + " (expected the node \"NodeEnd\", where trucks leave)");
    // Without a usable start, every building would be called unreachable for a fault that has
    // already been named, so the city's buildings are left for a later run.
    if (!startOk) continue;
    // One search from the start answers the question for the exit and for all the buildings of
    // this city.
    auto fromStart = Reachable(start);
    if (end && inGraph(end) && !fromStart.count(end))
      cx.At(car, "nodeEnd", "\"NodeEnd\" cannot be reached from \"Node1\" along the roads");

    for (size_t b = 0; b < city->levelBuildings.size(); ++b) {
      BuildingManager* building = city->levelBuildings[b];
      if (!building) continue;  // reported with the buildings
      // The tests go from the most basic fault to the most specific, and the first that applies is
      // the one reported. Leaving needs its own search from the building's node, because
      // connections are directed: a one-way road from Node1 to a dead end can be driven in but not
      // out.
      Node* n = building->myNode;
      if (!n) {
        cx.At(building, "myNode", "no myNode (expected the road node in front of the building)");
      } else if (!inGraph(n)) {
        cx.At(building, "myNode", "myNode " + NameOf(n) + " is not in the city's graph " + PathOf(graph));
      } else if (!fromStart.count(n)) {
        cx.At(building, "myNode", "myNode " + NameOf(n) + " cannot be reached from \"Node1\": no truck can get there");
      } else if (end && !Reachable(n).count(end)) {
        cx.At(building, "myNode",
              "\"NodeEnd\" cannot be reached from myNode " + NameOf(n) + ": a truck there could not leave");
      }
    }
  }
  // Bank trucks are found across the whole scene, each with a graph field of its own, so they are
  // checked apart from the cities. The starting node is tested for being in that graph, not for
  // where it leads.
  for (BankTruckManager* bank : cx.All<BankTruckManager>()) {
    if (!bank->myGraph) {
      cx.At(bank, "myGraph", "no myGraph (expected the city's road graph)");
      continue;
    }
    const auto& nodes = bank->myGraph->m_Nodes;
    if (!bank->nodeCurrent)
      cx.At(bank, "nodeCurrent", "no nodeCurrent (expected its starting node)");
    else if (std::find(nodes.begin(), nodes.end(), bank->nodeCurrent) == nodes.end())
      cx.At(bank, "nodeCurrent",
            "nodeCurrent " + NameOf(bank->nodeCurrent) + " is not in its graph " + PathOf(bank->myGraph));
  }
}

// Buildings: ids unique over all cities (they key the saved state), each in one city's list,
// valid manager, room for a truck's crew.
void CheckBuildings(Context& cx) {
  // Remembers the first city that lists each building. It serves twice: a second listing is
  // reported against the first, even within the same city, and a building absent from the map is
  // in no list at all.
  std::unordered_map<const BuildingManager*, size_t> cityOf;
  for (size_t c = 0; c < cx.cities.size(); ++c) {
    LevelMap* city = cx.cities[c];
    if (!city) continue;
    for (size_t b = 0; b < city->levelBuildings.size(); ++b) {
      BuildingManager* building = city->levelBuildings[b];
      std::string at = "levelBuildings/" + std::to_string(b);
      if (!building) {
        cx.At(city, at, "an empty entry (expected a building)");
        continue;
      }
      auto [it, added] = cityOf.emplace(building, c);
      if (!added)
        cx.At(city, at, "building " + NameOf(building) + " is already listed by city " + std::to_string(it->second));
    }
  }
  // Without a game manager the roster counts as empty, so any idManager other than -1 is then out
  // of range.
  size_t roster = cx.game ? cx.game->listManager.size() : 0;
  // Both maps keep the first building that claims an id, so a clash is reported at the later
  // building and points to the earlier one.
  std::map<int, BuildingManager*> byId;
  std::map<int, BuildingManager*> byManager;
  for (BuildingManager* b : cx.buildings) {
    if (!cityOf.count(b))
      cx.At(b, "", "building " + NameOf(b) + " is in no city's levelBuildings (it would never load)");
    auto [it, added] = byId.emplace(b->idBuilding, b);
    if (!added)
      cx.At(b, "idBuilding",
            "idBuilding " + std::to_string(b->idBuilding) + " is also used by " + PathOf(it->second) +
                " (ids must be unique over all cities: they key the saved state)");
    if (b->idBuilding < 0) cx.At(b, "idBuilding", "idBuilding " + std::to_string(b->idBuilding) + " is negative");
    if (b->levelBuilding < 1) cx.At(b, "levelBuilding", "levelBuilding must be at least 1");
    // -1 means no manager. With a roster of 5, ids 0 to 4 pass while 5 and -2 are reported. An
    // out-of-range id never enters byManager, so two buildings with the same bad id get a range
    // message each and no clash message. The size is cast to a signed type before subtracting, so
    // an empty roster prints "0..-1" and not a huge number.
    if (b->idManager != -1) {
      if (b->idManager < 0 || static_cast<size_t>(b->idManager) >= roster)
        cx.At(b, "idManager",
              "idManager " + std::to_string(b->idManager) + " is not -1 nor a roster index (0.." +
                  std::to_string(static_cast<long>(roster) - 1) + ")");
      else if (auto [m, fresh] = byManager.emplace(b->idManager, b); !fresh)
        cx.At(b, "idManager",
              "manager " + std::to_string(b->idManager) + " already runs " + PathOf(m->second) +
                  " (a manager runs one building)");
    }
  }
  // The tutorial starts on building 0 of city 0.
  if (!cx.cities.empty() && cx.cities[0]) {
    const auto& first = cx.cities[0]->levelBuildings;
    if (std::none_of(first.begin(), first.end(), [](const BuildingManager* b) { return b && b->idBuilding == 0; }))
      cx.At(cx.cities[0], "levelBuildings", "city 0 has no building with idBuilding 0 (the tutorial's building)");
  }
}

void CheckFiremanSlots(Context& cx) {
  for (BuildingManager* b : cx.buildings) {
    if (b->numberFireman < 1)
      cx.At(b, "numberFireman",
            "numberFireman " + std::to_string(b->numberFireman) + " (expected at least 1: the firemen a fire needs)");
    // The slots are the direct children of this object. With a largest load of 2, a parent with
    // one child is reported and one with two passes.
    const Object* slots = b->pointFireMan;
    if (!slots) {
      cx.At(b, "pointFireMan", "no pointFireMan (expected the parent of the fireman slots)");
    } else if (slots->ChildCount() < kLargestTruckLoad) {
      cx.At(b, "pointFireMan",
            std::to_string(slots->ChildCount()) + " fireman slot(s) under " + slots->Path() + "; a truck can bring " +
                std::to_string(kLargestTruckLoad) + " firemen (expected at least " + std::to_string(kLargestTruckLoad) +
                " slots)");
    }
  }
}

void CheckQuests(Context& cx) {
  size_t roster = cx.game ? cx.game->listManager.size() : 0;
  // First city to use each name. Cities are gathered only after a game manager was found, so
  // cx.game is not null when a clash is reported below.
  std::map<std::string, size_t> names;
  for (size_t c = 0; c < cx.cities.size(); ++c) {
    LevelMap* city = cx.cities[c];
    if (!city) continue;
    // Quest progress is saved under the city object's name.
    auto [it, added] = names.emplace(city->object()->name(), c);
    if (!added)
      cx.At(cx.game, "listLevelMap/" + std::to_string(c),
            "city " + NameOf(city) + " has the same name as city " + std::to_string(it->second) +
                " (quest progress is saved by city name)");
    for (size_t q = 0; q < city->listQuest.size(); ++q) {
      const QuestInfor& quest = city->listQuest[q];
      std::string at = "listQuest/" + std::to_string(q);
      if (quest.targetValue <= 0)
        cx.At(city, at + "/targetValue",
              "targetValue " + std::to_string(quest.targetValue) + " (expected a positive goal)");
      // A typed quest counts one building of its own city, or one manager; -1 counts any.
      if (quest.idSpecial != -1) {
        // The quest type decides what idSpecial refers to: a building id of this city, or a roster
        // index. Other types match neither group and their idSpecial is not checked.
        bool buildingQuest = quest.typeQuest == TypeQuest::BurningBuilding ||
                             quest.typeQuest == TypeQuest::ExtinguishFire ||
                             quest.typeQuest == TypeQuest::UpgradeBuilding;
        bool managerQuest = quest.typeQuest == TypeQuest::UseManager || quest.typeQuest == TypeQuest::UpgradeManager;
        // Compared by idBuilding and not by position in the list. An id that belongs to a building
        // of another city is reported too, since the quest counts buildings of its own city.
        const auto& own = city->levelBuildings;
        if (buildingQuest && std::none_of(own.begin(), own.end(), [&](const BuildingManager* b) {
              return b && b->idBuilding == quest.idSpecial;
            }))
          cx.At(city, at + "/idSpecial",
                "idSpecial " + std::to_string(quest.idSpecial) +
                    " is no building of this city (expected -1 or the idBuilding of one of its buildings)");
        if (managerQuest && (quest.idSpecial < 0 || static_cast<size_t>(quest.idSpecial) >= roster))
          cx.At(city, at + "/idSpecial",
                "idSpecial " + std::to_string(quest.idSpecial) + " is not -1 nor a roster index (0.." +
                    std::to_string(static_cast<long>(roster) - 1) + ")");
      }
      // Here -1 has no "any" meaning as it has for idSpecial: the reward is one particular
      // manager, so the index must name a roster entry.
      if (quest.typeReward == TypeReward::Manager &&
          (quest.indexReward < 0 || static_cast<size_t>(quest.indexReward) >= roster))
        cx.At(city, at + "/indexReward",
              "indexReward " + std::to_string(quest.indexReward) + " is not a roster index (0.." +
                  std::to_string(static_cast<long>(roster) - 1) + ") for a Manager reward");
    }
  }
  // Index 2 needs at least three quests; a list of two ends at index 1.
  if (!cx.cities.empty() && cx.cities[0] && cx.cities[0]->listQuest.size() < 3)
    cx.At(cx.cities[0], "listQuest",
          "city 0 has " + std::to_string(cx.cities[0]->listQuest.size()) +
              " quests; the tutorial claims the quest at index 2");
}

void CheckRoster(Context& cx) {
  if (!cx.game) return;
  const auto& managers = cx.game->listManager;
  const auto& countries = cx.game->listCountry;
  if (managers.empty()) cx.At(cx.game, "listManager", "no managers (expected the roster)");
  if (countries.empty()) cx.At(cx.game, "listCountry", "no countries (expected the flags the managers use)");
  for (size_t i = 0; i < managers.size(); ++i) {
    const ManagerCharacter& m = managers[i];
    std::string at = "listManager/" + std::to_string(i);
    // Buildings and quests refer to a manager by roster index, so the stored id has to equal the
    // position. Inserting a manager in the middle of the roster means renumbering those after it.
    if (m.idManager != static_cast<int>(i))
      cx.At(cx.game, at + "/idManager",
            "idManager " + std::to_string(m.idManager) + " (expected " + std::to_string(i) +
                ", the manager's position in the roster)");
    if (m.flag < 0 || static_cast<size_t>(m.flag) >= countries.size())
      cx.At(cx.game, at + "/flag",
            "flag " + std::to_string(m.flag) + " is not a country index (0.." +
                std::to_string(static_cast<long>(countries.size()) - 1) + ")");
  }
  // A manager card of each loot box picks from the roster entries of its classes.
  struct Pool {
    // The class list is what is tested; the names text only words the message, so the two must be
    // changed together. An initializer_list merely views its elements, so a Pool should not be
    // kept beyond this function.
    const char* box;
    std::initializer_list<ClassManager> classes;
    const char* names;
  };
  const Pool pools[] = {
      {"free", {ClassManager::Normal}, "Normal"},
      {"blue", {ClassManager::Normal, ClassManager::Rare, ClassManager::Epic}, "Normal, Rare or Epic"},
      {"gold", {ClassManager::Rare, ClassManager::Legendary}, "Rare or Legendary"}};
  // The draw matters only where the scene has a loot box shop, and an empty roster has been
  // reported above.
  if (cx.All<BoxShopLootBox>().empty() || managers.empty()) return;
  for (const Pool& pool : pools) {
    // One matching manager is enough. A roster of Normal managers alone fills the free and blue
    // boxes, and the gold one is reported.
    bool any = std::any_of(managers.begin(), managers.end(), [&](const ManagerCharacter& m) {
      return std::find(pool.classes.begin(), pool.classes.end(), m.classType) != pool.classes.end();
    });
    if (!any)
      cx.At(cx.game, "listManager",
            std::string("the ") + pool.box + " loot box has no manager to draw (expected a " + pool.names +
                " manager in the roster)");
  }
}

// The stop table names the segment under the pointer at each stop.
void CheckWheel(Context& cx) {
  for (BoxSpinWheel* wheel : cx.All<BoxSpinWheel>()) {
    const size_t segments = wheel->listPrize.size();
    if (segments == 0) cx.At(wheel, "listPrize", "no segments (expected the wheel's prize segments)");
    if (wheel->prize.empty()) cx.At(wheel, "prize", "no stops (expected the stop table: a segment index per stop)");
    // Marks the segments some stop points at. With 3 segments and stops 0, 2, 0, 3, the last stop
    // is out of range and reported, and segment 1 stays unmarked and is reported below as
    // impossible to win.
    std::vector<bool> used(segments, false);
    for (size_t k = 0; k < wheel->prize.size(); ++k) {
      int s = wheel->prize[k];
      if (s < 0 || static_cast<size_t>(s) >= segments)
        cx.At(wheel, "prize/" + std::to_string(k),
              "stop " + std::to_string(k) + " names segment " + std::to_string(s) + " (expected 0.." +
                  std::to_string(static_cast<long>(segments) - 1) + ")");
      else
        used[s] = true;
    }
    for (size_t s = 0; s < segments; ++s) {
      const Object* segment = wheel->listPrize[s];
      std::string at = "listPrize/" + std::to_string(s);
      if (!segment)
        cx.At(wheel, at, "an empty segment (expected the segment object)");
      else if (segment->ChildCount() < 3)
        cx.At(wheel, at,
              "segment " + NameOf(segment) + " has " + std::to_string(segment->ChildCount()) +
                  " children (expected child 1 the prize image and child 2 its text)");
      // Skipped when there are no stops at all: that was reported once above, and repeating it for
      // every segment would bury it.
      if (!wheel->prize.empty() && !used[s])
        cx.At(wheel, at,
              "segment " + std::to_string(s) + " is under no stop of the prize table (it could never be won)");
    }
  }
}

// Pictures and sounds named in the scene have their recipes. (The app would draw a plain
// rectangle or play a blip for a missing one: almost always a misspelt name.)
void CheckRecipeNames(Context& cx) {
  // An absent recipe set means its file was missing or could not be read, and then no names are
  // judged, or every picture would be reported for one bad file. An empty name means that no
  // picture is set and passes. The sound lookup below follows the same rules.
  auto sprite = [&](const Component* c, const std::string& field, const std::string& name) {
    if (cx.recipes.sprites && !name.empty() && !cx.recipes.sprites->count(name))
      cx.At(c, field, "sprite " + Quote(name) + " has no recipe in sprites.json");
  };
  auto clip = [&](const Component* c, const std::string& field, const std::string& name) {
    if (cx.recipes.clips && !name.empty() && !cx.recipes.clips->count(name))
      cx.At(c, field, "sound " + Quote(name) + " has no recipe in sounds.json");
  };
  for (engine::Image* image : cx.All<engine::Image>()) sprite(image, "sprite", image->sprite);
  for (engine::AudioSource* source : cx.All<engine::AudioSource>()) clip(source, "clip", source->clip);
  // The town's loops and the cities' tunes.
  for (Soundscape* scape : cx.All<Soundscape>()) {
    // Goes through the reflected fields, so a newly reflected string field whose key starts with
    // "clip" is covered without a change here. rfind with position 0 is a prefix test. listMusic
    // does not start that way, hence its own loop.
    nlohmann::json fields = engine::ReflectToJson(*scape);
    for (auto it = fields.begin(); it != fields.end(); ++it)
      if (it.key().rfind("clip", 0) == 0 && it->is_string()) clip(scape, it.key(), it->get<std::string>());
    for (size_t i = 0; i < scape->listMusic.size(); ++i) clip(scape, "listMusic/" + std::to_string(i), scape->listMusic[i]);
  }
  for (LevelMap* city : cx.cities) {
    if (!city) continue;
    sprite(city, "iconBadge", city->iconBadge);
    for (size_t q = 0; q < city->listQuest.size(); ++q)
      sprite(city, "listQuest/" + std::to_string(q) + "/iconQuest", city->listQuest[q].iconQuest);
  }
  if (!cx.game) return;
  for (size_t i = 0; i < cx.game->listManager.size(); ++i) {
    const ManagerCharacter& m = cx.game->listManager[i];
    std::string at = "listManager/" + std::to_string(i) + "/";
    sprite(cx.game, at + "iconHead", m.iconHead);
    sprite(cx.game, at + "iconFull", m.iconFull);
    sprite(cx.game, at + "iconHeadNoBG", m.iconHeadNoBG);
  }
  for (size_t i = 0; i < cx.game->listCountry.size(); ++i)
    sprite(cx.game, "listCountry/" + std::to_string(i) + "/iconCountry", cx.game->listCountry[i].iconCountry);
  // The game's sound clips are its string fields named clip...
  nlohmann::json fields = engine::ReflectToJson(*cx.game);
  for (auto it = fields.begin(); it != fields.end(); ++it)
    if (it.key().rfind("clip", 0) == 0 && it->is_string()) clip(cx.game, it.key(), it->get<std::string>());
}

using Check = void (*)(Context&);
// In order: later checks use what earlier ones gathered (the game manager, the cities).
constexpr Check kChecks[] = {CheckGameManager,  CheckGameSettings, CheckGraphs, CheckCityRoads, CheckBuildings,
                             CheckFiremanSlots, CheckQuests,       CheckRoster, CheckWheel,     CheckRecipeNames};

}  // namespace

// Each name set stays unset unless its file exists, parses and has the expected object. Unset is
// not the same as empty: an empty set makes every name used in the scene a problem, an unset one
// turns that lookup off.
RecipeNames ReadRecipeNames(const std::filesystem::path& contentDir, std::vector<ContentError>& problems) {
  RecipeNames names;
  using Recipes = void (*)(const nlohmann::json&, std::vector<ContentError>&);
  auto read = [&](const char* file, const char* key, std::optional<std::set<std::string>>& out, Recipes check) {
    engine::ContentFile f = engine::ReadContentFile(contentDir, file);
    if (!f.exists) return;  // nothing to check against
    if (f.error) return problems.push_back(*f.error);
    // A document that is not an object, such as an array, ends up at end() as well, so it gets the
    // same message as a missing key.
    auto it = f.doc.is_object() ? f.doc.find(key) : f.doc.end();
    if (it == f.doc.end() || !it->is_object())
      return problems.push_back({file, "", std::string("expected an object {\"") + key + "\": {NAME: recipe, ...}}"});
    if (check) check(f.doc, problems);
    // Set only once the shape is known to be right. Faults found inside single recipes do not
    // prevent this, so a name with a bad recipe still counts as known and is not reported again as
    // missing.
    out.emplace();
    for (auto e = it->begin(); e != it->end(); ++e) out->insert(e.key());
  };
  read("sprites.json", "sprites", names.sprites, CheckSpriteRecipes);
  read("sounds.json", "clips", names.clips, CheckSoundRecipes);
  // The models are named by the buildings' kinds in code, not in the scene: the file must
  // still read whole (a cut-off models.json otherwise fails only in the window).
  std::optional<std::set<std::string>> meshes, materials;
  // The sets are thrown away; reading is the test. The second read waits for the first to succeed,
  // so a file that cannot be parsed is reported once and not twice.
  read("models.json", "meshes", meshes, nullptr);
  if (meshes) read("models.json", "materials", materials, nullptr);
  return names;
}

// Expects a world that loaded without errors, and the load result from that same load, since
// places are looked up in it. Buildings and graphs are gathered before the checks start; cities
// and the game manager come from the first check.
std::vector<ContentError> CheckGameContent(engine::World& world, const engine::LoadResult& load,
                                           const RecipeNames& recipes) {
  Context cx{world, load, recipes, {}, nullptr, {}, {}, {}};
  cx.buildings = cx.All<BuildingManager>();
  cx.graphs = cx.All<Graph>();
  for (Check check : kChecks) check(cx);
  // A member of a local is not moved on return by itself, so without the explicit move the whole
  // list would be copied.
  return std::move(cx.problems);
}

namespace {

// One validation run: a world of its own with a blank store, so components wake as in a game
// touching no save. The world outlives the checks for the summary's counts.
struct ValidationRun {
  // The order of the members matters. The world is given pointers to the store and the analytics,
  // and members are destroyed in reverse, so the world goes before the two it points to. For the
  // same reason a run should not be copied or moved.
  engine::MemoryStore store;
  engine::RecordingAnalytics analytics;
  engine::World world;
  engine::LoadResult load;
  std::vector<ContentError> problems;

  ValidationRun(const std::filesystem::path& contentDir, bool tables) {
    // Component types are registered, and the store and analytics set, before the scene loads,
    // because components wake against them during the run.
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    world.SetStore(&store);
    world.SetAnalytics(&analytics);
    load = engine::LoadScene(world, contentDir);
    problems = load.errors;
    // Recipes and layout are read even after a failed load: they need just the folder, so their
    // faults show up in the same run as the load errors.
    RecipeNames recipes = ReadRecipeNames(contentDir, problems);
    CheckLayoutNumbers(contentDir, problems);
    // The scene checks follow links between objects, and a partly loaded scene would turn one load
    // error into many false findings.
    if (load.ok()) {
      auto found = CheckGameContent(world, load, recipes);
      problems.insert(problems.end(), found.begin(), found.end());
    }
    // The designer's tables, and whether the scene is what they make.
    if (tables) {
      auto found = CheckTables(contentDir, load.ok() ? &world : nullptr);
      problems.insert(problems.end(), found.begin(), found.end());
    }
  }
};

}  // namespace

std::vector<ContentError> ValidateContent(const std::filesystem::path& contentDir, bool tables) {
  // The list is taken out of a temporary run, whose world is destroyed before the caller sees the
  // result; the problems carry text, not pointers into the scene.
  return ValidationRun(contentDir, tables).problems;
}

// Prints one line per problem and then a count, and returns 1; with no problems it prints a
// summary and returns 0. The run is kept in a local because the summary still reads its world.
int RunValidate(const std::filesystem::path& contentDir, std::ostream& out) {
  ValidationRun run(contentDir, /*tables=*/true);
  const std::vector<ContentError>& problems = run.problems;
  const engine::LoadResult& load = run.load;
  engine::World& world = run.world;
  for (const auto& p : problems) out << p.ToString() << "\n";
  if (!problems.empty()) {
    // The added note tells the reader that the list may grow: after a failed load the scene checks
    // were skipped, so fixing these problems can bring up new ones.
    out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << contentDir.string()
        << (load.ok() ? "" : " (the game's own checks run once the content loads)") << "\n";
    return 1;
  }
  GameManager* game = nullptr;
  for (int i = 0; i < world.TopLevelCount() && !game; ++i)
    game = world.TopLevel(i)->GetComponentInChildren<GameManager>(true);
  out << "content is sound: " << contentDir.string() << " (" << (game ? game->listLevelMap.size() : 0) << " cities, "
      << (game ? game->listManager.size() : 0) << " managers)\n";
  return 0;
}

}  // namespace game
