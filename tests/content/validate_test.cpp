// firetown validate: a small sound game passes; broken copies of it print each problem at its
// place with the reason.
#include "game/content_check/validate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fixture.h"
#include "support/shell.h"

namespace {

using content_test::TempContent;
using nlohmann::json;

// Builds one road node. The names in to are bare and get the roads path in front, so Node("N2",
// {"Node1", "N3"}, "Cities/CityA/Roads") connects to "Cities/CityA/Roads/Node1" and
// "Cities/CityA/Roads/N3". A link runs one way: a two-way road needs each end to name the other.
json Node(const std::string& name, std::initializer_list<std::string> to, const std::string& roads) {
  json links = json::array();
  for (const auto& t : to) links.push_back(roads + "/" + t);
  return {{"name", name}, {"components", {{{"type", "Node"}, {"fields", {{"m_Connections", links}}}}}}};
}

// Builds a building whose node is given by its bare name and expanded to a path in the same city's
// Roads. It has exactly two fireman slots, the smallest number the validator accepts, so erasing
// one is enough to break it.
json Building(const std::string& city, const std::string& name, int id, const std::string& node) {
  std::string path = "Cities/" + city + "/Buildings/" + name;
  json fields = {{"idBuilding", id}, {"nameBuilding", name}};
  fields["myNode"] = "Cities/" + city + "/Roads/" + node;
  // Points at the child named Slots built below; the two names must stay in step or the reference
  // finds no object.
  fields["pointFireMan"] = path + "/Slots";
  return {{"name", name},
          {"components", {{{"type", "BuildingManager"}, {"fields", fields}}}},
          {"children", {{{"name", "Slots"}, {"children", {{{"name", "s0"}}, {{"name", "s1"}}}}}}}};
}

// A city: four road nodes Node1 <-> N2 <-> N3 <-> NodeEnd, two buildings, a truck, three quests.
json City(const std::string& name, int firstId) {
  std::string roads = "Cities/" + name + "/Roads";
  json quests = json::array();
  // The quests set neither typeQuest nor idSpecial. The case about a building of another city adds
  // both to the last one.
  for (int i = 0; i < 3; ++i) quests.push_back({{"nameQuest", "q" + std::to_string(i)}, {"targetValue", 5}});
  // The order of the children is part of the fixture: Roads is child 0, Buildings child 1 and
  // Truck child 2. The JSON pointers in the broken copies count on these positions, so a new child
  // belongs at the end.
  return {
      {"name", name},
      {"components",
       {{{"type", "LevelMap"},
         {"fields",
          {{"levelBuildings", {"Cities/" + name + "/Buildings/B0", "Cities/" + name + "/Buildings/B1"}},
           {"levelCar", "Cities/" + name + "/Truck"},
           {"listQuest", quests}}}}}},
      {"children",
       {{{"name", "Roads"},
         {"components",
          {{{"type", "Graph"},
            {"fields", {{"m_Nodes", {roads + "/Node1", roads + "/N2", roads + "/N3", roads + "/NodeEnd"}}}}}}},
         {"children",
          {Node("Node1", {"N2"}, roads), Node("N2", {"Node1", "N3"}, roads), Node("N3", {"N2", "NodeEnd"}, roads),
           Node("NodeEnd", {"N3"}, roads)}}},
        {{"name", "Buildings"},
         {"children", {Building(name, "B0", firstId, "N2"), Building(name, "B1", firstId + 1, "N3")}}},
        {{"name", "Truck"},
         {"components",
          {{{"type", "FireCarManager"},
            {"fields", {{"myGraph", roads}, {"nodeStart", roads + "/Node1"}, {"nodeEnd", roads + "/NodeEnd"}}}}}}}}}};
}

// Builds one wheel segment. Image sits at child 1, between Back and Text, and the sprite case
// reaches it by that index.
json Segment(const std::string& name) {
  json image = {{"name", "Image"}, {"components", {{{"type", "Image"}, {"fields", {{"sprite", "Coin"}}}}}}};
  return {{"name", name}, {"children", {{{"name", "Back"}}, image, {{"name", "Text"}}}}};
}

using Files = std::map<std::string, json>;

// Builds the whole sound game anew on each call and returns it by value, so a test can break its
// copy without touching another's. Keys are file paths inside the content folder. Every broken
// copy starts from this, so a change that adds a problem here shows up in the sound-game test
// first.
Files MiniGame() {
  Files files;
  // The numbers here meet the rules that later cases break: the four stops of prize name segments
  // 0 and 1, both in range and both used, and timeXIncome is 30 minutes as 30 * 60 = 1800 seconds.
  files["scene/00-game.json"] = {
      {"objects",
       {{{"name", "Game"},
         {"components",
          {{{"type", "GameManager"},
            {"fields", {{"listLevelMap", {"Cities/CityA", "Cities/CityB"}}, {"timeXIncome", 1800}}}}}}},
        {{"name", "Wheel"},
         {"components",
          {{{"type", "BoxSpinWheel"}, {"fields", {{"prize", {0, 1, 0, 1}}, {"listPrize", {"Wheel/S0", "Wheel/S1"}}}}},
           {{"type", "BoxShopLootBox"}}}},
         {"children", {Segment("S0"), Segment("S1")}}}}}};
  // The first city starts at id 0 because the tutorial needs a building with idBuilding 0 in city
  // 0. The second starts at 10, which gives ids 0, 1, 10 and 11 with none shared.
  files["scene/10-cities.json"] = {
      {"objects", {{{"name", "Cities"}, {"children", {City("CityA", 0), City("CityB", 10)}}}}}};
  json managers = json::array();
  const char* classes[] = {"Normal", "Rare", "Epic"};
  // Each idManager equals its position in the roster, and the flags come out as 0, 1, 0, which fit
  // the two countries listed below. The one Rare manager is what keeps the gold loot box from
  // having nobody to draw.
  for (int i = 0; i < 3; ++i)
    managers.push_back(
        {{"idManager", i}, {"nameManager", "M" + std::to_string(i)}, {"flag", i % 2}, {"classType", classes[i]}});
  // Holds a recipe for Coin, the one sprite name the segments use.
  files["sprites.json"] = {{"sprites", {{"Coin", {{"size", 64}}}}}};
  // The roster is a patch on the GameManager component of the object Game, which the scene file
  // declares. Problems in these fields are therefore reported at a place in roster.json, while the
  // reason still names the object Game.
  files["roster.json"] = {
      {"patches",
       {{{"target", "Game#GameManager"},
         {"fields", {{"listManager", managers}, {"listCountry", {{{"nameCountry", "A"}}, {{"nameCountry", "B"}}}}}}}}}};
  return files;
}

// JSON paths into the fixture.
const std::string kCityA = "/objects/0/children/0";
// The index follows the order in listLevelMap too: CityA is city 0 and CityB is city 1.
const std::string kCityB = "/objects/0/children/1";
const std::string kRoadsA = kCityA + "/children/0";
const std::string kBuildingA1 = kCityA + "/children/1/children/1";

struct Outcome {
  int code;
  std::string out;
};

// Writes the documents to a temporary content folder and runs the validator on it within the test
// process. The folder object lives until the function returns, and the output is copied into the
// result, so callers need nothing from the folder.
Outcome Validate(const Files& files) {
  TempContent content;
  for (const auto& [name, doc] : files) content.Write(name, doc.dump(2));
  std::ostringstream out;
  int code = game::RunValidate(content.dir(), out);
  return {code, out.str()};
}

TEST(Validate, ASoundGamePassesWithAShortOkLine) {
  Outcome r = Validate(MiniGame());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("content is sound"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 cities, 3 managers"), std::string::npos) << r.out;
  // One newline means one line of output, so an extra warning or note on sound content fails here.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

// One way to spoil the sound game, with the line it must produce. The label is what a failing test
// shows to tell the cases apart.
struct BrokenCopy {
  const char* what;
  std::function<void(Files&)> breakIt;
  std::string expected;  // a whole line of the output
};

// Returns a reference into the document, so assigning to the result edits the fixture. A key that
// is not there yet is created, which is how a case can set numberFireman although Building leaves
// it out. A pointer must therefore match the fixture's layout exactly, or it adds a value
// elsewhere instead of changing the intended one.
json& At(Files& f, const std::string& file, const std::string& pointer) { return f[file][json::json_pointer(pointer)]; }

const std::string kCities = "scene/10-cities.json";

// Each entry makes a small edit and gives the place and reason expected for it. The edit may cause
// further problems as well, since the test looks for this one line within the output. When the
// fixture's layout changes, the pointer in the edit and the one in the expected line must change
// together.
std::vector<BrokenCopy> BrokenCopies() {
  return {
      {"missing field", [](Files& f) { At(f, kCities, kBuildingA1).erase("name"); },
       "scene/10-cities.json: " + kBuildingA1 +
           ": missing \"name\" (every object needs a name, unique among its siblings)"},
      {"wrong type", [](Files& f) { At(f, kCities, kBuildingA1 + "/components/0/fields/idBuilding") = "1"; },
       "scene/10-cities.json: " + kBuildingA1 +
           "/components/0/fields/idBuilding: expected an integer, got the string \"1\""},
      {"bad reference",
       [](Files& f) {
         // The path is well formed and lies in the right city, but Roads has no child Node9, so
         // looking it up is what fails.
         At(f, kCities, kCityA + "/children/2/components/0/fields/nodeStart") = "Cities/CityA/Roads/Node9";
       },
       "scene/10-cities.json: " + kCityA +
           "/children/2/components/0/fields/nodeStart: no object at \"Cities/CityA/Roads/Node9\" "
           "(expected the path of an object from the top, or null)"},
      {"duplicate node",
       [](Files& f) { At(f, kCities, kRoadsA + "/components/0/fields/m_Nodes").push_back("Cities/CityA/Roads/N2"); },
       "scene/10-cities.json: " + kRoadsA +
           "/components/0/fields/m_Nodes/4: Cities/CityA/Roads: node \"N2\" is listed twice "
           "(also at m_Nodes/1; every node once)"},
      {"connection outside the graph",
       [](Files& f) {
         // N3 already has two connections, so the added one is reported at index 2. CityA has an
         // N2 of its own, which is why the message needs the full path beside the short name.
         At(f, kCities, kRoadsA + "/children/2/components/0/fields/m_Connections").push_back("Cities/CityB/Roads/N2");
       },
       "scene/10-cities.json: " + kRoadsA +
           "/children/2/components/0/fields/m_Connections/2: Cities/CityA/Roads/N3: connection "
           "to \"N2\" (Cities/CityB/Roads/N2), which is not in the graph Cities/CityA/Roads (connections stay inside "
           "their graph)"},
      {"node in two graphs",
       [](Files& f) {
         // The node is listed by both graphs now. The problem is placed at the later listing,
         // index 4 of CityB's four original nodes plus one, and the reason names the graph that
         // had it first.
         At(f, kCities, kCityB + "/children/0/components/0/fields/m_Nodes").push_back("Cities/CityA/Roads/N3");
       },
       "scene/10-cities.json: " + kCityB +
           "/children/0/components/0/fields/m_Nodes/4: Cities/CityB/Roads: node \"N3\" "
           "(Cities/CityA/Roads/N3) is also in the graph Cities/CityA/Roads (a node belongs to one graph)"},
      {"node missing from its graph",
       [](Files& f) { At(f, kCities, kRoadsA + "/components/0/fields/m_Nodes").erase(2); },
       "scene/10-cities.json: " + kRoadsA +
           "/children/1/components/0/fields/m_Connections/1: Cities/CityA/Roads/N2: connection "
           "to \"N3\" (Cities/CityA/Roads/N3), which is not in the graph Cities/CityA/Roads (connections stay inside "
           "their graph)"},
      {"exit unreachable",
       [](Files& f) {
         // Cuts the road from N3 to NodeEnd and leaves the one from NodeEnd to N3. The walk from
         // Node1 goes to N2 and N3 and ends there, which shows that a link counts only in the
         // direction it is written.
         At(f, kCities, kRoadsA + "/children/2/components/0/fields/m_Connections") =
             json::array({"Cities/CityA/Roads/N2"});
       },
       "scene/10-cities.json: " + kCityA +
           "/children/2/components/0/fields/nodeEnd: Cities/CityA/Truck: \"NodeEnd\" cannot be "
           "reached from \"Node1\" along the roads"},
      {"start not Node1",
       [](Files& f) { At(f, kCities, kCityA + "/children/2/components/0/fields/nodeStart") = "Cities/CityA/Roads/N2"; },
       "scene/10-cities.json: " + kCityA +
           "/children/2/components/0/fields/nodeStart: Cities/CityA/Truck: nodeStart is \"N2\" "
           "(expected the node \"Node1\", where trucks park)"},
      {"unreachable building",
       [](Files& f) {
         // N4 leads to the exit, but no road leads to N4.
         At(f, kCities, kRoadsA + "/children").push_back(Node("N4", {"NodeEnd"}, "Cities/CityA/Roads"));
         // N4 must be listed in the graph as well as exist as an object; otherwise the building's
         // node would be outside the city's graph, which is a different problem from being
         // unreachable.
         At(f, kCities, kRoadsA + "/components/0/fields/m_Nodes").push_back("Cities/CityA/Roads/N4");
         At(f, kCities, kBuildingA1 + "/components/0/fields/myNode") = "Cities/CityA/Roads/N4";
       },
       "scene/10-cities.json: " + kBuildingA1 +
           "/components/0/fields/myNode: Cities/CityA/Buildings/B1: myNode \"N4\" cannot be "
           "reached from \"Node1\": no truck can get there"},
      {"building node on another city's roads",
       [](Files& f) { At(f, kCities, kBuildingA1 + "/components/0/fields/myNode") = "Cities/CityB/Roads/N3"; },
       "scene/10-cities.json: " + kBuildingA1 +
           "/components/0/fields/myNode: Cities/CityA/Buildings/B1: myNode \"N3\" is not in "
           "the city's graph Cities/CityA/Roads"},
      {"duplicate building id",
       [](Files& f) { At(f, kCities, kCityB + "/children/1/children/0/components/0/fields/idBuilding") = 1; },
       "scene/10-cities.json: " + kCityB +
           "/children/1/children/0/components/0/fields/idBuilding: Cities/CityB/Buildings/B0: "
           "idBuilding 1 is also used by Cities/CityA/Buildings/B1 (ids must be unique over all cities: they key the "
           "saved state)"},
      {"fire needing no firemen",
       [](Files& f) { At(f, kCities, kBuildingA1 + "/components/0/fields/numberFireman") = 0; },
       "scene/10-cities.json: " + kBuildingA1 +
           "/components/0/fields/numberFireman: Cities/CityA/Buildings/B1: numberFireman 0 (expected at least 1: the "
           "firemen a fire needs)"},
      {"too few fireman slots", [](Files& f) { At(f, kCities, kBuildingA1 + "/children/0/children").erase(1); },
       "scene/10-cities.json: " + kBuildingA1 +
           "/components/0/fields/pointFireMan: Cities/CityA/Buildings/B1: 1 fireman slot(s) "
           "under Cities/CityA/Buildings/B1/Slots; a truck can bring 2 firemen (expected at least 2 slots)"},
      {"idManager not the roster position",
       [](Files& f) { At(f, "roster.json", "/patches/0/fields/listManager/1/idManager") = 5; },
       "roster.json: /patches/0/fields/listManager/1/idManager: Game: idManager 5 (expected 1, the manager's position "
       "in the "
       "roster)"},
      {"flag not a country", [](Files& f) { At(f, "roster.json", "/patches/0/fields/listManager/2/flag") = 2; },
       "roster.json: /patches/0/fields/listManager/2/flag: Game: flag 2 is not a country index (0..1)"},
      {"empty loot-box pool",
       [](Files& f) {
         // The roster becomes Normal, Normal, Epic, which leaves neither a Rare nor a Legendary
         // manager for the gold box.
         At(f, "roster.json", "/patches/0/fields/listManager/1/classType") = "Normal";
         At(f, "roster.json", "/patches/0/fields/listManager/2/classType") = "Epic";
       },
       "roster.json: /patches/0/fields/listManager: Game: the gold loot box has no manager to draw (expected a Rare or "
       "Legendary "
       "manager in the roster)"},
      {"quest target not positive",
       [](Files& f) { At(f, kCities, kCityB + "/components/0/fields/listQuest/1/targetValue") = 0; },
       "scene/10-cities.json: " + kCityB +
           "/components/0/fields/listQuest/1/targetValue: Cities/CityB: targetValue 0 (expected "
           "a positive goal)"},
      {"building quest for a building of another city",
       [](Files& f) {
         // The third quest of CityA, edited in place through the reference.
         json& quest = At(f, kCities, kCityA + "/components/0/fields/listQuest/2");
         quest["typeQuest"] = "UpgradeBuilding";
         // Id 10 does exist, as B0 of CityB, but CityA has only 0 and 1. The case thus shows that
         // the id is looked up within the quest's own city and not over the whole game.
         quest["idSpecial"] = 10;
       },
       "scene/10-cities.json: " + kCityA +
           "/components/0/fields/listQuest/2/idSpecial: Cities/CityA: idSpecial 10 is no "
           "building of this city (expected -1 or the idBuilding of one of its buildings)"},
      {"tutorial building missing",
       [](Files& f) { At(f, kCities, kCityA + "/children/1/children/0/components/0/fields/idBuilding") = 7; },
       "scene/10-cities.json: " + kCityA +
           "/components/0/fields/levelBuildings: Cities/CityA: city 0 has no building with "
           "idBuilding 0 (the tutorial's building)"},
      {"same city name twice",
       [](Files& f) {
         // A second "CityA" elsewhere in the scene, listed as a third city.
         json copy = At(f, kCities, kCityB);
         // The copy is a separate value, so CityB stays as it was. Only the name changes here; the
         // paths inside still point to Cities/CityB.
         copy["name"] = "CityA";
         f["scene/20-more.json"] = {{"objects", {{{"name", "More"}, {"children", {copy}}}}}};
         // Working on the text reaches every path in the city at once, however deep it sits.
         std::string s = f["scene/20-more.json"].dump();
         // The search text is 12 characters long, the count given to replace.
         // "Cities/CityB/Roads/N2" becomes "More/CityA/Roads/N2". The new text does not contain
         // the old, so the loop ends.
         for (size_t at; (at = s.find("Cities/CityB")) != std::string::npos;) s.replace(at, 12, "More/CityA");
         // Turns ids 10 and 11 into 20 and 21 by changing the first digit, so that the copy does
         // not clash with CityB's ids. The match relies on dump() without an indent, which puts no
         // space after the colon; its length is 14 characters.
         for (size_t at; (at = s.find("\"idBuilding\":1")) != std::string::npos;) s.replace(at, 14, "\"idBuilding\":2");
         f["scene/20-more.json"] = json::parse(s);
         // Listing the copy makes it city 2, so the clash is reported at index 2 of listLevelMap
         // against city 0.
         At(f, "scene/00-game.json", "/objects/0/components/0/fields/listLevelMap").push_back("More/CityA");
       },
       "scene/00-game.json: /objects/0/components/0/fields/listLevelMap/2: Game: city \"CityA\" has the same name as "
       "city 0 "
       "(quest progress is saved by city name)"},
      {"wheel stop names no segment",
       [](Files& f) { At(f, "scene/00-game.json", "/objects/1/components/0/fields/prize/3") = 2; },
       "scene/00-game.json: /objects/1/components/0/fields/prize/3: Wheel: stop 3 names segment 2 (expected 0..1)"},
      {"wheel segment never under a stop",
       [](Files& f) {
         // Both stops name segment 0, so each stop is in range and yet segment 1 is never named.
         // The problem is therefore placed at the segment in listPrize and not at a stop.
         At(f, "scene/00-game.json", "/objects/1/components/0/fields/prize") = json::array({0, 0});
       },
       "scene/00-game.json: /objects/1/components/0/fields/listPrize/1: Wheel: segment 1 is under no stop of the prize "
       "table (it "
       "could never be won)"},
      {"double income not the offered 30 minutes",
       [](Files& f) { At(f, "scene/00-game.json", "/objects/0/components/0/fields/timeXIncome") = 30; },
       "scene/00-game.json: /objects/0/components/0/fields/timeXIncome: Game: timeXIncome is 30 seconds; the offer "
       "promises 30 "
       "minutes (expected 1800)"},
      {"sprite without a recipe",
       [](Files& f) {
         // The first index 1 is segment S1 and the second its Image child. Segment S0 keeps the
         // valid name, so the reported path shows which of the two is wrong.
         At(f, "scene/00-game.json", "/objects/1/children/1/children/1/components/0/fields/sprite") = "Cion";
       },
       "scene/00-game.json: /objects/1/children/1/children/1/components/0/fields/sprite: Wheel/S1/Image: sprite "
       "\"Cion\" has no "
       "recipe in sprites.json"},
  };
}

TEST(Validate, BrokenCopiesPrintThePlaceAndReason) {
  for (const BrokenCopy& c : BrokenCopies()) {
    SCOPED_TRACE(c.what);
    // A fresh game for each case keeps one edit from leaking into the next.
    Files files = MiniGame();
    c.breakIt(files);
    Outcome r = Validate(files);
    EXPECT_EQ(r.code, 1);
    // The added newline ties the match to the end of a line, so text following the expected reason
    // fails the case.
    EXPECT_NE(r.out.find(c.expected + "\n"), std::string::npos) << "expected the line\n  " << c.expected << "\ngot\n"
                                                                << r.out;
  }
}

// Puts one problem in each of three areas: the roster, a quest of CityB and the road graph of
// CityA. Finding all three shows that a problem in one area does not stop the checks of the
// others.
TEST(Validate, PrintsEveryProblemNotOnlyTheFirst) {
  Files files = MiniGame();
  At(files, "roster.json", "/patches/0/fields/listManager/2/flag") = 9;
  At(files, kCities, kCityB + "/components/0/fields/listQuest/0/targetValue") = -1;
  // Node1 is still listed at index 0, so this second listing breaks only the rule that a node
  // appears once. The count below needs edits that cause one problem each.
  At(files, kCities, kRoadsA + "/components/0/fields/m_Nodes").push_back("Cities/CityA/Roads/Node1");
  Outcome r = Validate(files);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("flag 9"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("targetValue -1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("listed twice"), std::string::npos) << r.out;
  // Pins the total as well, so a knock-on message from one of the edits would fail the test.
  EXPECT_NE(r.out.find("3 problems in "), std::string::npos) << r.out;
}

TEST(Validate, TheDefaultContentIsSound) {
  std::filesystem::path dir = std::filesystem::path(FIRETOWN_SOURCE_DIR) / "content";
  // The game ships this content: a missing scene is a failure, not a pass.
  ASSERT_TRUE(std::filesystem::is_directory(dir / "scene")) << dir / "scene" << " is missing";
  std::ostringstream out;
  // On failure the validator's own output is printed, which gives the place and reason of each
  // problem in the content.
  EXPECT_EQ(game::RunValidate(dir, out), 0) << out.str();
}

}  // namespace

namespace {

// The command itself: problems on standard output, exit status 1; the folder given bare or
// with --content as every other command takes it.
TEST(Validate, TheCommandExitsOneAndPrintsTheProblems) {
  TempContent content;
  // The smallest input that fails: one object whose only component has an unknown type. Both
  // indexes in the expected place are therefore 0.
  content.Write("scene/00.json", R"J({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})J");
  // Each form carries its own spaces because it is joined directly between the word validate and
  // the quoted folder.
  for (const std::string form : {" ", " --content "}) {
    const ShellRun run = Shell(std::string(FIRETOWN_BINARY) + " validate" + form + Quote(content.dir().string()), false);
    const std::string& out = run.output;
    EXPECT_EQ(run.status, 1) << form;
    EXPECT_NE(out.find("scene/00.json: /objects/0/components/0/type: unknown component type \"Nope\""), std::string::npos)
        << form << out;
  }
}

}  // namespace
