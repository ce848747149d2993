/*
 * Builds the staff panels by hand inside a buildings test town and offers helpers to drive and
 * read them. StaffTown hands AddStaffPanels to the Town as its setup hook; the hook fills the game
 * manager's lists, makes each panel and leaves pointers to them in StaffPanels. The caller's own
 * hook runs at the end of that, and one frame follows before the test gets the town. From then on
 * tests open the list through OpenListFor and read the outcome with Rows and LitStars.
 */
#pragma once
// The buildings' test town with the staff panels added: the manager list with its row
// template, the transfer question, the manager card and the crew panel, a small roster and
// optionally a second city holding the last building.
#include <string>
#include <vector>

#include "buildings/town.h"
#include "game/core/scene_helpers.h"
#include "game/staff/manager_list.h"
#include "game/staff/staff_components.h"
#include "game/staff/staff_upgrades.h"

namespace staff_test {

using namespace game;
using buildings_test::Quest;
using buildings_test::Town;
using buildings_test::TownOptions;

// A roster entry: income and upgrade price per level, level, stars, owned or not.
inline ManagerCharacter Entry(int id, const std::string& income, const std::string& upgrade, int level, int star,
                              bool unlocked, ClassManager classType = ClassManager::Normal) {
  // Names and pictures carry the id, so a check can tell whose they are: id 3 gives "Manager3" and
  // "Full3". The id % 2 after the star picks one of the two countries AddStaffPanels lists, so
  // even ids get FlagA and odd ids FlagB.
  return ManagerCharacter(id, "Manager" + std::to_string(id), "Head" + std::to_string(id),
                          "Full" + std::to_string(id), "NoBG" + std::to_string(id), level, star, id % 2,
                          income, upgrade, classType, {SkillManagement::Bakery_Management}, unlocked);
}

struct StaffOptions {
  int buildings = 3;
  bool secondCity = false;  // the last building belongs to a second city
  // Copied into the game manager's list. StaffTown::m looks up by position, so m(i) is manager i
  // only if the entries run in id order from 0.
  std::vector<ManagerCharacter> roster;
  // Runs after the panels and the second city are in place, so it can change those too.
  std::function<void(Town&)> before;
  bool tutorialDone = true;
};

// Plain pointers to components and objects that live in the town's world, so they are of no use
// once the town is gone. secondCity stays null unless the option asks for it.
struct StaffPanels {
  BoxManagerList* list = nullptr;
  BoxConfirmManager* question = nullptr;
  BoxManagerUpgrade* card = nullptr;
  BoxFiremanUpgrade* crew = nullptr;
  engine::Object* rows = nullptr;
  LevelMap* secondCity = nullptr;
};

inline engine::Object* Make(engine::World& world, const std::string& name, engine::Object* parent, bool active = true) {
  engine::Object* o = world.Create(name, parent);
  o->SetActive(active);
  return o;
}
inline engine::Text* MakeText(engine::World& world, const std::string& name, engine::Object* parent) {
  return Make(world, name, parent)->AddComponent<engine::Text>();
}
inline engine::Image* MakeImage(engine::World& world, const std::string& name, engine::Object* parent) {
  return Make(world, name, parent)->AddComponent<engine::Image>();
}
// Five stars; with holders each star holder has its lit picture as child 0.
inline std::vector<engine::Object*> MakeStars(engine::World& world, engine::Object* parent, bool holders) {
  std::vector<engine::Object*> stars;
  for (int k = 0; k < 5; ++k) {
    engine::Object* star = Make(world, "Star" + std::to_string(k), parent);
    // Without holders the star object itself is shown or hidden; with them its child is. LitStars
    // must be given the same flag the stars were made with.
    if (holders) Make(world, "Lit", star);
    stars.push_back(star);
  }
  return stars;
}

// Needs a town whose upgrade panel already sits under a canvas, and at least one building if a
// second city is wanted. Panels start inactive, as closed boxes. For each one the game manager
// gets the object, while p keeps the component for the tests.
inline void AddStaffPanels(Town& t, StaffPanels& p, const StaffOptions& options) {
  engine::World& w = t.world;
  GameManager* gm = t.gm;
  gm->listManager = options.roster;
  gm->listCountry = {CountryCharacter("Aland", "FlagA"), CountryCharacter("Borduria", "FlagB")};
  engine::Object* canvas = t.upgrade->object()->parent();

  engine::Object* listObject = Make(w, "BoxManagerList", canvas, false);
  p.list = listObject->AddComponent<BoxManagerList>();
  p.list->showList = Make(w, "ShowList", listObject);
  p.list->showNoManager = Make(w, "ShowNoManager", listObject);
  p.rows = Make(w, "Rows", p.list->showList);
  // The row template lives under the same parent as the rows made from it, which is why Rows has
  // to skip it.
  engine::Object* item = Make(w, "Item", p.rows);
  auto* row = item->AddComponent<ItemManager>();
  row->textClass = MakeText(w, "Class", item);
  row->textLevel = MakeText(w, "Level", item);
  row->listStars = MakeStars(w, item, false);
  row->flagManager = MakeImage(w, "Flag", item);
  row->iconManager = MakeImage(w, "Icon", item);
  row->showWorking = Make(w, "Working", item);
  p.list->itemManager = item;
  gm->boxManagerList = listObject;

  engine::Object* questionObject = Make(w, "BoxConfirmManager", canvas, false);
  p.question = questionObject->AddComponent<BoxConfirmManager>();
  p.question->iconBuilding = MakeImage(w, "IconBuilding", questionObject);
  p.question->iconManager = MakeImage(w, "IconManager", questionObject);
  p.question->textInformation = MakeText(w, "Text", questionObject);
  gm->boxConfirmManager = questionObject;

  engine::Object* cardObject = Make(w, "BoxManagerUpgrade", canvas, false);
  p.card = cardObject->AddComponent<BoxManagerUpgrade>();
  p.card->textClass = MakeText(w, "Class", cardObject);
  p.card->textName = MakeText(w, "Name", cardObject);
  p.card->textLevel = MakeText(w, "Level", cardObject);
  p.card->textIncome = MakeText(w, "Income", cardObject);
  p.card->textUpgrade = MakeText(w, "Upgrade", cardObject);
  engine::Object* skills = Make(w, "Skills", cardObject);
  p.card->skillItem = Make(w, "Skill", skills);
  // No field points to this text; it is reached only as a child of the skill item.
  MakeText(w, "Text", p.card->skillItem);
  p.card->listStars = MakeStars(w, Make(w, "Stars", cardObject), true);
  p.card->iconFlag = MakeImage(w, "Flag", cardObject);
  p.card->iconManager = MakeImage(w, "Icon", cardObject);
  p.card->butUpgradeStar = Make(w, "ButStar", cardObject);
  gm->boxManagerUpgrade = cardObject;

  engine::Object* crewObject = Make(w, "BoxFiremanUpgrade", canvas, false);
  p.crew = crewObject->AddComponent<BoxFiremanUpgrade>();
  p.crew->textLevel = MakeText(w, "Level", crewObject);
  p.crew->textSpeedMove = MakeText(w, "SpeedMove", crewObject);
  p.crew->textSpeedFire = MakeText(w, "SpeedFire", crewObject);
  p.crew->textUpgrade = MakeText(w, "Upgrade", crewObject);
  p.crew->listStars = MakeStars(w, Make(w, "Stars", crewObject), true);
  p.crew->butUpgradeStar = Make(w, "ButStar", crewObject);
  p.crew->butUseBoost = Make(w, "ButBoost", crewObject);
  gm->boxFiremanUpgrade = crewObject;
  // These two labels hang on the canvas, not in the crew panel, so closing that panel does not
  // hide them.
  gm->textLevelFireman = MakeText(w, "LevelFireman", canvas);
  gm->textTotalGold = MakeText(w, "Gold", canvas);

  if (options.secondCity) {
    engine::Object* cityObject = w.Create("City1");
    p.secondCity = cityObject->AddComponent<LevelMap>();
    // The building changes city lists but stays in t.buildings, so b(i) still finds it. With three
    // buildings the first city keeps 0 and 1 and the second gets 2. This relies on both lists
    // ending with the same building.
    BuildingManager* last = t.buildings.back();
    t.city->levelBuildings.pop_back();
    p.secondCity->levelBuildings.push_back(last);
    gm->listLevelMap.push_back(cityObject);
  }
  // An empty std::function throws when called, hence the check.
  if (options.before) options.before(t);
}

// A town with staff panels, woken and past its first frame.
struct StaffTown {
  // Filled by the hook while the Town is being made, so it has to exist before the town does.
  StaffPanels p;
  std::unique_ptr<Town> town;

  StaffTown(engine::MemoryStore& store, StaffOptions options) {
    TownOptions townOptions;
    townOptions.buildings = options.buildings;
    townOptions.tutorialDone = options.tutorialDone;
    // Captures this to fill p of this very object, and copies the options so the hook does not
    // depend on the constructor's parameter.
    townOptions.before = [this, options](Town& t) { AddStaffPanels(t, p, options); };
    town = std::make_unique<Town>(store, townOptions);
    town->Frame();
  }

  GameManager& gm() { return *town->gm; }
  BuildingManager& b(int i) { return town->b(i); }
  // Checked access: a number outside the roster throws instead of reading past its end.
  ManagerCharacter& m(int i) { return town->gm->listManager.at(i); }
  // The rows made by the last filling, in child order (the template and dying rows skipped).
  std::vector<ItemManager*> Rows() {
    std::vector<ItemManager*> rows;
    for (int k = 0; k < p.rows->ChildCount(); ++k) {
      engine::Object* child = p.rows->Child(k);
      // Rows of an earlier filling can still be children while they wait to be destroyed; counting
      // them would mix old rows with new ones.
      if (child == p.list->itemManager || child->isDying()) continue;
      rows.push_back(child->GetComponent<ItemManager>());
    }
    return rows;
  }
  // Counts the stars that are shown. For the list's rows pass false, for the card and the crew
  // panel true, since their lit picture is child 0 of each star.
  int LitStars(const std::vector<engine::Object*>& stars, bool holders) {
    int lit = 0;
    for (engine::Object* star : stars) lit += IsShown(holders ? star->Child(0) : star) ? 1 : 0;
    return lit;
  }
  // Opens the list from the building panel of building i, as its add-manager button does.
  void OpenListFor(int i) {
    // The panel is bound to the building first, because the event carries the panel, not the
    // building, as the list's opener.
    town->upgrade->CallStart(&b(i));
    SetShown(town->upgrade->object(), true);
    game::Emit(town->world, game::ManagerListAsked{town->upgrade});
  }
};

}  // namespace staff_test
