/*
 * Builds a small playable scene in code, so that tests can drive the building logic frame by frame
 * on a store they hold. The Town constructor hands the store and analytics to the world, then
 * creates and links the objects while their wake-up is held back, so components start with their
 * links in place. After that a test moves time with Frame and Run, and plays a fire crew with
 * Unload followed by Arrive on the fireman returned. The public pointers lead into the town's own
 * world and are good only while that Town lives.
 */
#pragma once
// A small town built in code: a GameManager, one city with a few buildings, each with its
// models, fire effects, fireman slots and a floating label on a canvas, a camera, a fireman
// template and the two building panels. A Town can be rebuilt on the same store to play a
// restart.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/store/memory_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/buildings/box_building_upgrade.h"
#include "game/buildings/box_confirm_fire.h"
#include "game/buildings/building_manager.h"
#include "game/buildings/title_building.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"
#include "game/game.h"
#include "game/core/save_keys.h"
#include "game/buildings/fire_man_manager.h"

namespace buildings_test {

using namespace game;

struct TownOptions {
  int buildings = 2;
  int slots = 3;
  bool tutorialDone = true;  // a fresh store would start the tutorial
  // Runs once everything exists and before anything wakes (designer values, quests, roster).
  std::function<void(class Town&)> before;
};

class Town {
 public:
  // The store is kept by reference and must outlive the town; the options are taken by value.
  explicit Town(engine::MemoryStore& store, TownOptions options = {}) : store_(store), options_(options) {
    world.SetStore(&store_);
    world.SetAnalytics(&analytics);
    // Only a play count of 0 is raised to 1, so rebuilding on a used store keeps its count. This
    // has to precede Build, because components wake at the end of it and may read the store.
    if (options_.tutorialDone && store_.GetInt(kKeyNumberPlayGame, 0) == 0) {
      store_.SetInt(kKeyNumberPlayGame, 1);
      store_.Flush();
    }
    Build();
  }
  // A copy would carry pointers into the first town's world, so copying is ruled out.
  Town(const Town&) = delete;
  Town& operator=(const Town&) = delete;

  engine::World world{7};
  engine::RecordingAnalytics analytics;
  GameManager* gm = nullptr;
  LevelMap* city = nullptr;
  std::vector<BuildingManager*> buildings;
  engine::Camera* camera = nullptr;
  engine::Object* firemanTemplate = nullptr;
  BoxConfirmFire* confirm = nullptr;
  BoxBuildingUpgrade* upgrade = nullptr;

  // An index outside the built range throws std::out_of_range instead of reading past the list.
  BuildingManager& b(int i) { return *buildings.at(i); }
  TitleBuilding& label(int i) { return *buildings.at(i)->myTitle; }

  void Frame(float dt = 0.1f) { world.Frame(dt); }
  // Runs whole frames only, rounding a partial step up: Run(0.25f) makes three frames of 0.1. The
  // small margin keeps float rounding in the summed t from adding an extra frame at the end.
  void Run(float seconds, float dt = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.Frame(dt);
  }

  // A fireman made from the template at building i, sent to a slot the way a truck does it,
  // not yet spraying.
  FireManManager* Unload(int i) {
    BuildingManager& building = b(i);
    // With no slot free, asks for just enough old firemen to be removed to leave one: a count of 0
    // asks for 1. The slot index must be fetched after this.
    if (building.NumberSlotFireman() < 1) building.RemoveOldFireman(1 - building.NumberSlotFireman());
    const int slot = building.GetIndexSlotFireman();
    engine::Object* copy = world.Instantiate(*firemanTemplate, building.pointFireMan->Child(slot));
    copy->SetActive(true);
    auto* fireman = copy->GetComponent<FireManManager>();
    // On a fireman buildBurnt is the BuildingManager he serves, unlike the building's own field of
    // that name, which holds a scene object. Arrive finds the building through it.
    fireman->buildBurnt = &building;
    building.myFireman.push_back(fireman);
    return fireman;
  }
  // The fireman reaches his slot and sprays: the building's side of an arrival.
  void Arrive(FireManManager& fireman, int units = 1, bool paid = true) {
    BuildingManager& building = *fireman.buildBurnt;
    fireman.waterGun->SetActive(true);
    // The count is capped at the crew size: with 3 of 4 present, an arrival worth 2 units gives 4.
    // It is updated first because the save, the full-crew check and the label refresh below follow
    // from it.
    building.countFireman = std::min(building.countFireman + units, building.numberFireman);
    building.SaveFireman(paid);
    // The cap keeps the count at the crew size, so an extra arrival at a full building passes this
    // check again and calls SetRunFireTime once more.
    if (building.countFireman >= building.numberFireman) building.SetRunFireTime();
    building.UpdateNumberFireman();
  }

 private:
  // A null parent is accepted, as for Templates; the active flag applies to the new object itself.
  engine::Object* Child(engine::Object* parent, const std::string& name, bool active = true) {
    engine::Object* o = world.Create(name, parent);
    o->SetActive(active);
    return o;
  }
  engine::Text* TextUnder(engine::Object* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<engine::Text>();
  }
  // Icons and progress bars share this helper, so icons get the horizontal fill too.
  engine::Image* ImageUnder(engine::Object* parent, const std::string& name) {
    engine::Image* image = Child(parent, name)->AddComponent<engine::Image>();
    image->fillMethod = engine::FillMethod::Horizontal;
    return image;
  }

  void Build() {
    // Holds back the wake-up of everything created below until this function returns. Without it a
    // component could wake before the fields assigned to it after AddComponent are set.
    engine::DeferLifecycle defer(world);
    engine::Object* cameraObject = world.Create("Camera");
    cameraObject->SetLocalPosition({0, 30, 0});
    cameraObject->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
    camera = cameraObject->AddComponent<engine::Camera>();

    // The parent is inactive, which keeps the templates out of play while their own flags stay on.
    // Unload puts its copies under a slot instead.
    engine::Object* templates = Child(nullptr, "Templates", false);
    firemanTemplate = Child(templates, "Fireman");
    auto* fm = firemanTemplate->AddComponent<FireManManager>();
    // The gun starts off, so an unloaded fireman is not spraying until Arrive switches it on.
    fm->waterGun = Child(firemanTemplate, "Gun", false);
    engine::Object* earnEffect = Child(templates, "EarnEffect");

    engine::Object* canvasObject = world.Create("Canvas");
    engine::Canvas* canvas = canvasObject->AddComponent<engine::Canvas>();

    engine::Object* game = world.Create("Game");
    // The local variable named game does not hide the namespace here: a name before :: is looked
    // up only among namespaces, types and templates.
    gm = game::AddGameManager(*game);
    gm->myAudioOneShot = game->AddComponent<engine::AudioSource>();
    gm->myCanvas = canvas;
    gm->listFiremanPre = {firemanTemplate};
    gm->effectEarnMoney = earnEffect;
    gm->textTotalMoney = TextUnder(canvasObject, "Money");

    engine::Object* confirmObject = Child(canvasObject, "BoxConfirmFire", false);
    confirm = confirmObject->AddComponent<BoxConfirmFire>();
    confirm->butConfirm = Child(confirmObject, "Confirm")->AddComponent<engine::Button>();
    confirm->textName = TextUnder(confirmObject, "Name");
    confirm->textCost = TextUnder(confirmObject, "Cost");
    confirm->iconBuilding = ImageUnder(confirmObject, "Icon");
    // The manager gets the panel's object while the town keeps its component; both refer to the
    // same panel, which starts hidden.
    gm->boxConfirmFire = confirmObject;

    engine::Object* upgradeObject = Child(canvasObject, "BoxBuildingUpgrade", false);
    upgrade = upgradeObject->AddComponent<BoxBuildingUpgrade>();
    upgrade->textName = TextUnder(upgradeObject, "Name");
    upgrade->textLevel = TextUnder(upgradeObject, "Level");
    upgrade->textIncome = TextUnder(upgradeObject, "Income");
    upgrade->textTime = TextUnder(upgradeObject, "Time");
    upgrade->textLvManager = TextUnder(upgradeObject, "LvManager");
    upgrade->textCostUpgrade = TextUnder(upgradeObject, "CostUpgrade");
    upgrade->butManagerEmpty = Child(upgradeObject, "ManagerEmpty");
    upgrade->butManagerFull = Child(upgradeObject, "ManagerFull");
    upgrade->butAutoEarn = Child(upgradeObject, "AutoEarn");
    upgrade->iconAutoEarn = Child(upgradeObject, "IconAutoEarn");
    upgrade->iconBuilding = ImageUnder(upgradeObject, "IconBuilding");
    upgrade->iconManager = ImageUnder(upgradeObject, "IconManager");
    gm->boxBuildingUpgrade = upgradeObject;

    engine::Object* cityObject = world.Create("City0");
    city = cityObject->AddComponent<LevelMap>();
    gm->listLevelMap = {cityObject};

    for (int i = 0; i < options_.buildings; ++i) {
      engine::Object* o = Child(cityObject, "Building" + std::to_string(i));
      // Buildings stand 10 apart along x, so building 2 is at x = 20.
      o->SetLocalPosition({static_cast<float>(i) * 10.0f, 0, 0});
      auto* building = o->AddComponent<BuildingManager>();
      // The id equals the index used by b(i) and ends the building's save keys, as in
      // BuildingLevel0.
      building->idBuilding = i;
      building->nameBuilding = "Shop" + std::to_string(i);
      building->buildClean = Child(o, "Clean");
      building->buildBurnt = Child(o, "Burnt");
      building->buildFire = Child(o, "Fire");
      Child(building->buildFire, "Flame0");
      Child(building->buildFire, "Flame1");
      building->buildLight = Child(o, "Light");
      building->pointTitle = Child(o, "PointTitle");
      building->pointTitle->SetLocalPosition({0, 0, 2});
      building->pointFireMan = Child(o, "Slots");
      // Unload picks a slot by child index, so these must stay the only children, in this order.
      for (int k = 0; k < options_.slots; ++k) Child(building->pointFireMan, "Slot" + std::to_string(k));
      building->effectConfettis = Child(o, "Confetti", false);

      engine::Object* l = Child(canvasObject, "Label" + std::to_string(i));
      l->AddComponent<engine::RectTransform>();
      auto* title = l->AddComponent<TitleBuilding>();
      // The label lives on the canvas, not under its building, so the two are tied by pointers
      // both ways: myBuilding here and myTitle below.
      title->myBuilding = building;
      title->stateButton = Child(l, "StateButton");
      title->textState = TextUnder(title->stateButton, "Text");
      title->butFire = Child(l, "ButFire");
      title->burnMoney = TextUnder(title->butFire, "Price");
      title->butUpgrade = Child(l, "ButUpgrade");
      title->butEarn = Child(l, "ButEarn");
      title->fireState = Child(l, "FireState");
      title->numFireman = TextUnder(title->fireState, "Count");
      title->processFire = ImageUnder(title->fireState, "Bar");
      title->upgradeState = Child(l, "UpgradeState");
      title->earnState = Child(l, "EarnState");
      title->earMoney = TextUnder(title->earnState, "Income");
      title->processEarn = ImageUnder(title->earnState, "Bar");
      title->processEarnSpeed = ImageUnder(title->earnState, "BarSpeed");
      title->iconManager = ImageUnder(title->earnState, "Manager");
      title->iconNoManager = "NoManager";
      building->myTitle = title;

      // Both lists are filled in the same order, so an index means the same building in either.
      city->levelBuildings.push_back(building);
      buildings.push_back(building);
    }
    // Runs last but still inside the deferral, so the hook can reach every object and change
    // values before the components wake. The Town constructor has not returned yet, so a caller's
    // own pointer to the town is not set at this point.
    if (options_.before) options_.before(*this);
  }

  engine::MemoryStore& store_;
  TownOptions options_;
};

// A save whose first building burns with its whole crew counted but no fireman's slot kept:
// a town built on it puts the fire out five seconds in.
inline void SaveBurningWithWholeCrew(engine::MemoryStore& store) {
  // Write these before the Town is built. The trailing 0 is the id of the first building; the
  // others get no saved state here.
  store.SetInt("BuildingState0", 1);
  store.SetInt("CountFireman0", 4);
  store.SetString("IndexFireman0", "");
  store.Flush();
}

// A quest of the town's only city.
inline QuestInfor Quest(TypeQuest type, int idSpecial, int64_t target = 100) {
  QuestInfor quest;
  quest.typeQuest = type;
  // Names what the quest counts: a building id for UpgradeBuilding, a roster index for UseManager,
  // where -1 accepts any manager.
  quest.idSpecial = idSpecial;
  quest.targetValue = target;
  return quest;
}

// A roster entry with the given income per level, level and stars.
inline ManagerCharacter Manager(const std::string& income, int level, int star, const std::string& head) {
  ManagerCharacter m;
  // Income is money held as text and is multiplied by the level: "50" at level 2 adds 100 per
  // cycle.
  m.income = income;
  m.level = level;
  m.star = star;
  m.iconHead = head;
  m.iconFull = head + "Full";
  m.unlocked = true;
  return m;
}

}  // namespace buildings_test
