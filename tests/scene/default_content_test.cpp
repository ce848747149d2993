// What the default content promises the game: the tutorial's town, a quest set that uses
// every kind of quest and reward, road networks the trucks can drive, a roster for every
// loot box, and a recipe behind every sprite and clip the scene names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/analytics/analytics.h"
#include "engine/content/loader.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/store/memory_store.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"
#include "game/roads/graph.h"
#include "game/game.h"
#include "game/rewards/spin_wheel.h"

namespace {

using engine::Object;

// The path is fixed at build time from the source directory, so the tests read the content in the
// source tree whatever folder they are started from. LoadScene and ReadJson share it.
const std::string kContent = std::string(FIRETOWN_SOURCE_DIR) + "/content";

// No check of the stream is needed: parsing a missing, empty or malformed file throws, and the
// test that asked for it fails.
nlohmann::json ReadJson(const std::string& file) {
  std::ifstream in(kContent + "/" + file);
  return nlohmann::json::parse(in);
}

class DefaultContent : public ::testing::Test {
 protected:
  // Runs before each test, so every test gets a freshly loaded world. The store, the analytics and
  // both sets of component types are in place before LoadScene builds the scene. Registration is
  // repeated for each test in the process, so it has to tolerate being called again.
  void SetUp() override {
    world.SetStore(&store);
    world.SetAnalytics(&analytics);
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    auto result = engine::LoadScene(world, kContent);
    // Each loader error becomes a failure of its own, so one run lists them all before the
    // assertion below stops. A fatal failure in SetUp also keeps the test body from running, which
    // is why the tests use gm without a null check.
    for (const auto& e : result.errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(result.ok());
    gm = world.Find("Game")->GetComponent<game::GameManager>();
    ASSERT_NE(gm, nullptr);
    for (Object* city : gm->listLevelMap) cities.push_back(city->GetComponent<game::LevelMap>());
  }

  // The world is given pointers to the store and the analytics. Members are destroyed in reverse
  // order, so declaring these two first keeps them alive until the world is gone.
  engine::MemoryStore store;
  engine::RecordingAnalytics analytics;
  engine::World world;
  game::GameManager* gm = nullptr;
  // In the order of listLevelMap, which the tests rely on: index 0 is the tutorial's town and each
  // later index a later city. The pointers are borrowed from the loaded scene.
  std::vector<game::LevelMap*> cities;
};

TEST_F(DefaultContent, CityZeroFitsTheTutorial) {
  ASSERT_GE(cities.size(), 3u);
  const game::LevelMap& town = *cities[0];
  ASSERT_FALSE(town.levelBuildings.empty());
  EXPECT_EQ(town.levelBuildings[0]->idBuilding, 0);
  // Fatal, because the checks below index the quest list up to 2.
  ASSERT_GE(town.listQuest.size(), 3u);
  // Step 3 claims the quest that burning building 0 completes; step 6 claims index 2 once its
  // fire is out, and step 10 needs the manager the first claim unlocks.
  const game::QuestInfor& first = town.listQuest[0];
  EXPECT_EQ(first.typeQuest, game::TypeQuest::BurningBuilding);
  EXPECT_EQ(first.idSpecial, 0);
  EXPECT_EQ(first.targetValue, 1);
  EXPECT_EQ(first.typeReward, game::TypeReward::Manager);
  const game::QuestInfor& third = town.listQuest[2];
  EXPECT_EQ(third.typeQuest, game::TypeQuest::ExtinguishFire);
  EXPECT_EQ(third.idSpecial, 0);
  EXPECT_EQ(third.targetValue, 1);
  // The double-income offer says 30 minutes.
  EXPECT_FLOAT_EQ(gm->timeXIncome, 1800.0f);
  for (int step = 1; step <= 19; ++step) EXPECT_NE(gm->TutorialBox(step), nullptr) << "step " << step;
}

TEST_F(DefaultContent, QuestsUseEveryKindAndEveryReward) {
  // Both sets gather over all the cities, so a kind may appear in one city only. The totals at the
  // end are exact: content that brings in another kind or reward needs the counts there changed
  // too.
  std::set<game::TypeQuest> kinds;
  std::set<game::TypeReward> rewards;
  for (const game::LevelMap* city : cities) {
    EXPECT_GE(city->listQuest.size(), 6u) << city->nameMap;
    EXPECT_GE(city->levelBuildings.size(), 8u) << city->nameMap;
    for (const auto& q : city->listQuest) {
      kinds.insert(q.typeQuest);
      rewards.insert(q.typeReward);
      EXPECT_GT(q.targetValue, 0) << q.nameQuest;
      if (q.typeReward == game::TypeReward::Manager) {
        // For a manager reward, indexReward has to be a valid index into listManager: with 16
        // managers, 0 to 15 pass. The cast keeps the upper comparison between signed numbers.
        EXPECT_GE(q.indexReward, 0);
        EXPECT_LT(q.indexReward, static_cast<int>(gm->listManager.size())) << q.nameQuest;
      }
    }
  }
  EXPECT_EQ(kinds.size(), 9u);
  EXPECT_EQ(rewards.size(), 5u);
}

TEST_F(DefaultContent, RoadsAreDrivableBothWaysFromTheStation) {
  for (Object* cityObject : gm->listLevelMap) {
    auto* graph = cityObject->Find("Roads")->GetComponent<game::Graph>();
    ASSERT_NE(graph, nullptr);
    const auto& nodes = graph->nodes();
    EXPECT_GE(nodes.size(), 20u);
    EXPECT_LE(nodes.size(), 60u);
    const game::Node* start = nullptr;
    bool hasEnd = false;
    int oneWay = 0;
    for (const game::Node* n : nodes) {
      if (n->object()->name() == "Node1") start = n;
      if (n->object()->name() == "NodeEnd") hasEnd = true;
      // Connections are directed. A link from n to m counts as one-way when m does not list n in
      // return, so a two-way street adds nothing and a one-way street adds one.
      for (const game::Node* m : n->connections()) {
        const auto& back = m->connections();
        if (std::find(back.begin(), back.end(), n) == back.end()) ++oneWay;
      }
    }
    // Must stay ahead of the search below, which starts from this node and dereferences it.
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(hasEnd);
    EXPECT_GT(oneWay, 0) << cityObject->name() << " has no one-way street";
    // Every node reaches every other: the bank truck picks any node as its next stop.
    auto reach = [&](bool reverse) {
      // The start counts as seen from the outset, so a complete search returns exactly the number
      // of nodes.
      std::set<const game::Node*> seen{start};
      std::vector<const game::Node*> todo{start};
      while (!todo.empty()) {
        const game::Node* n = todo.back();
        todo.pop_back();
        // A node knows only its outgoing links, so the reverse search cannot follow them back. It
        // scans all nodes and asks which of them link to n; the forward search uses the same loop.
        for (const game::Node* m : nodes) {
          const auto& from = reverse ? m->connections() : n->connections();
          bool linked = reverse ? std::find(from.begin(), from.end(), n) != from.end()
                                : std::find(from.begin(), from.end(), m) != from.end();
          // The insert succeeds only the first time a node is met, so each node is queued once and
          // the search ends even on roads with loops.
          if (linked && seen.insert(m).second) todo.push_back(m);
        }
      }
      return seen.size();
    };
    // Forward, the start reaches every node; in reverse, every node reaches the start. Together
    // they give a route between any two nodes, by way of the start if need be.
    EXPECT_EQ(reach(false), nodes.size()) << cityObject->name();
    EXPECT_EQ(reach(true), nodes.size()) << cityObject->name();
  }
}

TEST_F(DefaultContent, RosterFillsEveryBoxPoolAndEachCityEarnsMore) {
  std::set<game::ClassManager> classes;
  for (const auto& m : gm->listManager) classes.insert(m.classType);
  EXPECT_GE(gm->listManager.size(), 16u);
  EXPECT_EQ(classes.size(), 4u);
  // Later cities earn more: a city's poorest building out-earns the last city's richest.
  for (size_t c = 1; c < cities.size(); ++c) {
    // Profits are stored as text. std::stod throws when the text does not begin with a number,
    // which fails the test.
    auto number = [](const std::string& s) { return std::stod(s); };
    double cheapest = 1e300, dearest = 0;
    for (auto* b : cities[c]->levelBuildings) cheapest = std::min(cheapest, number(b->profitBuilding));
    for (auto* b : cities[c - 1]->levelBuildings) dearest = std::max(dearest, number(b->profitBuilding));
    // If the richest building of one city earns 400, every building of the next must earn more
    // than 400; equal is not enough.
    EXPECT_GT(cheapest, dearest) << cities[c]->nameMap;
  }
}

// Collects every string field whose name says it holds a sprite, records and lists included.
class SpriteNames : public engine::Reflector {
 public:
  std::vector<std::pair<std::string, std::string>> found;  // field, sprite
  void Visit(const char* name, std::string& value) override {
    static const std::set<std::string> kSpriteFields = {
        "sprite", "iconQuest", "iconBuilding", "iconBadge", "iconNoManager", "musicOn", "musicOff",
        "soundOn", "soundOff", "iconFireTruck", "iconGoldTruck", "iconHead", "iconFull", "iconHeadNoBG",
        "iconCountry", "defaultSprite", "iconWheelSpin", "borderNormal", "borderRare", "borderEpic",
        "borderLegendary", "moneyPackA", "moneyPackB", "moneyPackC", "moneyPackD", "goldPackA", "goldPackB",
        "goldPackC", "goldPackD", "diamondPackA", "diamondPackB", "diamondPackC", "diamondPackD",
        "typeLootBox", "typeGold", "typeDiamond", "typeSpin", "typeXIncome", "typeGoldTruck", "typeMoney"};
    // List elements arrive without a name and take that of the last named list: after BeginList
    // with "iconHead", an unnamed string is judged as "iconHead". Names must match the set
    // exactly, so a new sprite field has to be added there to be checked.
    std::string field = *name ? name : lastList_;
    if (kSpriteFields.count(field) && !value.empty()) found.push_back({field, value});
  }
  bool BeginList(const char* name, size_t&) override {
    if (*name) lastList_ = name;
    return true;
  }

 private:
  std::string lastList_;
};

TEST_F(DefaultContent, EverySpriteAndClipHasARecipe) {
  const auto sprites = ReadJson("sprites.json")["sprites"];
  const auto clips = ReadJson("sounds.json")["clips"];
  std::vector<Object*> todo;
  // The walk keeps its own stack of objects. A root that is not found goes in as null and is
  // caught by the assertion when it is popped.
  for (const char* root : {"Game", "CameraRig", "Templates", "Cities", "Canvas"}) todo.push_back(world.Find(root));
  int checked = 0;
  while (!todo.empty()) {
    Object* o = todo.back();
    todo.pop_back();
    ASSERT_NE(o, nullptr);
    for (int i = 0; i < o->ChildCount(); ++i) todo.push_back(o->Child(i));
    for (int k = 0; k < o->ComponentCount(); ++k) {
      // A new collector for each component, so a list name remembered from one cannot be applied
      // to the next.
      SpriteNames names;
      o->ComponentAt(k)->Reflect(names);
      for (const auto& [field, sprite] : names.found) {
        ++checked;
        EXPECT_TRUE(sprites.contains(sprite)) << o->Path() << " " << field << ": " << sprite;
      }
    }
  }
  // Guards against a walk that finds hardly any sprite fields and would otherwise pass without
  // testing much.
  EXPECT_GT(checked, 100);
  for (const std::string& clip :
       {gm->clipMusic, gm->clipSpinWheel, gm->clipBuildingCheck, gm->clipBuildingFinish, gm->clipButtonTap,
        gm->clipCallFirecar, gm->clipCloseBox, gm->clipGetCash, gm->clipGetComeBack, gm->clipGetReward,
        gm->clipNewStreet, gm->clipNextGuide, gm->clipOpenLootBox, gm->clipRewardWheel, gm->clipStartSpin,
        gm->clipUpgradeBuilding, gm->clipUpgradeFireman, gm->clipUpgradeManager, gm->clipUpgradeStar,
        gm->clipUseManager, gm->clipXIncome})
    EXPECT_TRUE(clips.contains(clip)) << clip;
}

TEST_F(DefaultContent, WheelStopsMatchTheDrawing) {
  auto* wheel = world.Find("Canvas/Panels/BoxSpinWheel")->GetComponent<game::BoxSpinWheel>();
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->prize.size(), wheel->listPrize.size());
  ASSERT_FALSE(wheel->animationCurves.empty());
  // Stops are evenly spaced: 8 prizes would give 45 degrees each.
  const float step = 360.0f / static_cast<float>(wheel->prize.size());
  for (size_t k = 0; k < wheel->prize.size(); ++k) {
    // At stop k the wheel stands at k * step degrees; the segment drawn at -k * step is then
    // under the pointer at the top.
    Object* seg = wheel->listPrize[wheel->prize[k]];
    float drawn = seg->localRotation().ToEuler().z;
    // Adding two full turns keeps fmod's argument positive for a negative drawn angle. With 8
    // prizes, stop 3 and a segment at -135, the sum is -135 + 135 + 720 = 720, which leaves 0.
    // Rounding can also land just below 360, hence the two-sided tolerance.
    float under = std::fmod(drawn + k * step + 720.0f, 360.0f);
    EXPECT_TRUE(under < 0.5f || under > 359.5f) << "stop " << k << " shows " << seg->name();
  }
}

}  // namespace

namespace {

// On the reference phone screen the main-screen controls neither overlap nor leave the
// screen, and every panel window fits.
TEST_F(DefaultContent, MainScreenControlsFitAPortraitPhone) {
  const std::vector<std::string> controls = {
      "TopBar", "CityTitle", "ButSettings",
      "SideButtons/ButManagers", "SideButtons/ButShop", "SideButtons/ButWheel", "SideButtons/ButMap",
      "SideButtons/ButGoldTruck", "SideRight/ButXIncome", "SideRight/ButZoomIn",
      "SideRight/ButZoomOut", "QuestPanel", "ButFireman", "CallButton"};
  engine::UiLayout(world);  // the columns are placed by their layout groups
  std::vector<engine::Rect> rects;
  for (const auto& c : controls) {
    Object* o = world.Find("Canvas/HUD/" + c);
    ASSERT_NE(o, nullptr) << c;
    rects.push_back(engine::UiCanvasRect(*o));
  }
  // The reference screen is 720 by 1280, and a rectangle may touch its edges.
  auto inside = [](const engine::Rect& r) {
    return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= 720 && r.yMax() <= 1280;
  };
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_TRUE(inside(rects[i])) << controls[i];
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const auto &a = rects[i], &b = rects[j];
      // Strict comparisons, so controls that merely share an edge pass: one ending at x = 100 does
      // not overlap one starting there.
      bool overlap = a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
      EXPECT_FALSE(overlap) << controls[i] << " overlaps " << controls[j];
    }
  }
  Object* panels = world.Find("Canvas/Panels");
  // Goes through the children of Panels rather than a list of names, so a newly added panel is
  // checked too and must have a child named Window.
  for (int i = 0; i < panels->ChildCount(); ++i) {
    Object* window = panels->Child(i)->Find("Window");
    ASSERT_NE(window, nullptr) << panels->Child(i)->name();
    EXPECT_TRUE(inside(engine::UiCanvasRect(*window))) << panels->Child(i)->name();
  }
}

}  // namespace
