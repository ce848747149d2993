/*
 * Builds small playable towns for tests from a TownBuilder plan, then drives them and reads back
 * what they show. Constructing a Town connects the store, analytics and optional manual clock,
 * creates the scene objects, wires them to the game manager, runs the plan's before steps and, if
 * asked, plays a first frame. Later stages lean on earlier ones: templates, canvas, game manager,
 * cities, and last the panels that list the cities or extend a box made before. TownTest keeps a
 * plan and a clock time across relaunches and refreshes its borrowed pointers on each rebuild. The
 * free functions at the end produce quests, managers, walkers and ready-made plans.
 */
#include "support/town_builder.h"

#include <algorithm>
#include <cmath>

#include "game/ambience_components.h"
#include "game/core/events.h"
#include "game/core/scene_helpers.h"
#include "game/fire/fire_components.h"
#include "game/fire/fire_dispatch.h"
#include "game/game.h"

namespace testtown {

// The scene is built inside Town's constructor, so the returned town is complete, including its
// first frame when the plan asks for one.
std::unique_ptr<Town> TownBuilder::Build() const { return std::make_unique<Town>(*this); }

// A null parent makes a root object, which is how the camera, canvas and cities are created.
engine::Object* Child(engine::World& world, engine::Object* parent, const std::string& name, bool active) {
  engine::Object* o = world.Create(name, parent);
  o->SetActive(active);
  return o;
}

// Save values go into the store before the scene is built, so game code reading them during the
// build or the first frame finds them there.
Town::Town(const TownBuilder& plan)
    : store(plan.store_ != nullptr ? *plan.store_ : ownStore),
      analytics(plan.analytics_ != nullptr ? *plan.analytics_ : ownAnalytics), world(plan.seed_), step_(plan.step_) {
  RegisterFireComponents();
  RegisterAmbienceComponents();
  world.SetStore(&store);
  world.SetAnalytics(&analytics);
  // The world takes ownership of the clock; the raw pointer kept in clock lets Frames move the
  // time forward. Without a manual clock this assignment is skipped, so Frames tests the pointer
  // first.
  if (plan.manualClock_) clock = world.SetClock(std::make_unique<engine::ManualClock>(plan.now_));
  bool wrote = false;
  // A play count is written only when the stored one is 0 or absent, so a store that already says
  // 3 keeps its 3.
  if (plan.tutorialDone_ && store.GetInt(kKeyNumberPlayGame, 0) == 0) {
    store.SetInt(kKeyNumberPlayGame, 1);
    wrote = true;
  }
  // Money saved earlier wins over the plan. With a plan of "10000" and a store that already holds
  // "250", the town starts with 250, which lets a relaunch on the same store carry its balance
  // over.
  if (!plan.money_.empty() && !store.HasKey(kKeyTotalMoney)) store.SetString(kKeyTotalMoney, plan.money_);
  if (wrote || !plan.money_.empty()) store.Flush();
  {
    // The guard covers both the build and the before steps, so those steps can still change a
    // fully wired scene before it is released at the closing brace. The first frame comes after
    // that brace.
    engine::DeferLifecycle defer(world);
    Build(plan);
    for (const auto& step : plan.before_) step(*this);
  }
  if (plan.firstFrame_) Frame();
}

// The qualified name is required: inside the class a plain Child finds this three-argument member
// and hides the free function that takes the world.
engine::Object* Town::Child(engine::Object* parent, const std::string& name, bool active) {
  return testtown::Child(world, parent, name, active);
}
engine::Text* Town::TextUnder(engine::Object* parent, const std::string& name) {
  return Child(parent, name)->AddComponent<engine::Text>();
}
engine::Image* Town::ImageUnder(engine::Object* parent, const std::string& name, bool active) {
  return Child(parent, name, active)->AddComponent<engine::Image>();
}

// The order of the stages matters. Bank trucks look up Templates/Poof, cities register with gm,
// the global map makes an entry per city, and the ad offer is added to a box that the HUD or bank
// truck stage made. Moving a stage up would hand it null pointers or empty lists.
void Town::Build(const TownBuilder& plan) {
  if (plan.topCamera_) {
    engine::Object* cameraObject = Child(nullptr, "Camera");
    cameraObject->SetLocalPosition({0, 30, 0});
    cameraObject->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
    camera = cameraObject->AddComponent<engine::Camera>();
  }

  // A fire station needs the fireman template even when the plan has no buildings, so either one
  // is enough to create it.
  const bool hasBuildings = plan.buildings > 0 || plan.fireStation_;
  // The parent is inactive, which keeps the templates out of play while their own active flag
  // stays on.
  templates = Child(nullptr, "Templates", false);
  FireManManager* fireman = nullptr;
  engine::Object* earnEffect = nullptr;
  if (hasBuildings) {
    firemanTemplate = Child(templates, "Fireman");
    fireman = firemanTemplate->AddComponent<FireManManager>();
    fireman->waterGun = Child(firemanTemplate, "Gun", false);
    fireman->myAni = firemanTemplate->AddComponent<engine::Animator>();
    earnEffect = Child(templates, "EarnEffect");
  }
  // Made for every plan, outside the buildings branch, because bank trucks and walkers look this
  // object up by its path too.
  engine::Object* poof = Child(templates, "Poof");
  if (fireman != nullptr) fireman->effectDestroy = poof;

  canvasObject = Child(nullptr, "Canvas");
  canvas = canvasObject->AddComponent<engine::Canvas>();
  if (plan.hud_) BuildHud();

  engine::Object* audio = Child(nullptr, "Audio");
  if (plan.hud_) {
    hud.music = audio->AddComponent<engine::AudioSource>();
    hud.music->loop = true;
  }
  auto* oneShot = Child(audio, "OneShot")->AddComponent<engine::AudioSource>();

  engine::Object* game = Child(nullptr, "Game");
  gm = game::AddGameManager(*game);
  gm->myAudioOneShot = oneShot;
  gm->myCanvas = canvas;
  if (firemanTemplate != nullptr) gm->listFiremanPre = {firemanTemplate};
  gm->effectEarnMoney = earnEffect;
  // With the quest or staff panels an empty roster is copied as well, leaving the town with no
  // managers. Without those panels an empty roster leaves the list as AddGameManager set it up.
  if (!plan.roster.empty() || plan.questPanel_ || plan.staffPanels_) gm->listManager = plan.roster;
  if (plan.hud_) {
    gm->myAudioBackground = hud.music;
    gm->textTotalMoney = hud.textTotalMoney;
    gm->textTotalGold = hud.textTotalGold;
    gm->textTotalDiamond = hud.textTotalDiamond;
    gm->textTotalWheel = hud.textTotalWheel;
    gm->textIncomeMoney = hud.textIncomeMoney;
    gm->textLevelFireman = hud.textLevelFireman;
    gm->signAdsSpin = hud.signAdsSpin;
    gm->butRemoveAd = hud.butRemoveAd;
    gm->imageMusic = hud.imageMusic;
    gm->imageSound = hud.imageSound;
    gm->sliderZoom = hud.sliderZoom;
    gm->boxComeBack = hud.boxComeBack;
    gm->textMoneyComeBack = hud.textMoneyComeBack;
    gm->textTimeLeaved = hud.textTimeLeaved;
    gm->textX2ComeBack = hud.textX2ComeBack;
    gm->butX2Diamond = hud.butX2Diamond;
    gm->butX2WatchAd = hud.butX2WatchAd;
    gm->cooldownXIncome = hud.cooldownXIncome;
    gm->iconAdsXIncome = hud.iconAdsXIncome;
    gm->textXIncome = hud.textXIncome;
    gm->boxConfirmWatchAd = hud.boxConfirmWatchAd;
    gm->listButSide = hud.listButSide;
    gm->listButSetting = hud.listButSetting;
    // The order of this table ties the fields to the boxes Guide1 to Guide19. Entry 3,
    // boxCallFirecar, receives tutorialBoxes[3], which is the object named Guide4. A new entry
    // needs the loop bound here and the one in BuildHud raised together.
    engine::Object** boxes[] = {
        &gm->boxWelcome,         &gm->boxCheckBuilding,   &gm->boxGetRewardA,      &gm->boxCallFirecar,
        &gm->boxTapSpeedUp,      &gm->boxGetRewardB,      &gm->boxGetMoney,        &gm->boxBuildingInfo,
        &gm->boxUseManager,      &gm->boxFindManager,     &gm->boxUpgradeManagerA, &gm->boxUpgradeManagerB,
        &gm->boxUpgradeManagerC, &gm->boxUpgradeManagerD, &gm->boxUpgradeBuildingA, &gm->boxUpgradeBuildingB,
        &gm->boxUpgradeFiremanA, &gm->boxUpgradeFiremanB, &gm->boxUpgradeFiremanC};
    for (int i = 0; i < 19; ++i) *boxes[i] = hud.tutorialBoxes[i];
  } else {
    gm->textTotalMoney = TextUnder(canvasObject, "Money");
  }

  if (plan.fireStation_) {
    engine::Object* button = Child(canvasObject, "ButFireCar");
    gm->butFireCar = button->AddComponent<engine::Button>();
    gm->processFirecar = Child(button, "Process")->AddComponent<engine::Image>();
    gm->textNameFirecar = TextUnder(button, "Name");
    gm->textMoneyFirecar = TextUnder(button, "Price");
    gm->textMessageFirecar = TextUnder(button, "Message");
    gm->messageFirecar = Child(button, "MessageBox", false);
    gm->iconFirecar = Child(button, "Icon")->AddComponent<engine::Image>();
  }
  if (plan.bankTrucks_) {
    // The HUD stage may have made this box already; a second one would leave gm and hud pointing
    // at different objects.
    if (gm->boxConfirmWatchAd == nullptr) gm->boxConfirmWatchAd = Child(canvasObject, "BoxConfirmWatchAd", false);
    // If the plan has a quest panel too, BuildQuestPanel later points gm->iconBadge at its own
    // image, and this slot with its planned position is no longer the one gm uses.
    engine::Object* slot = Child(canvasObject, "IconBadge");
    slot->AddComponent<engine::RectTransform>()->SetAnchoredPosition(plan.badgeSlot_);
    gm->iconBadge = slot->AddComponent<engine::Image>();
  }

  if (plan.buildingPanels_) {
    engine::Object* confirmObject = Child(canvasObject, "BoxConfirmFire", false);
    confirm = confirmObject->AddComponent<BoxConfirmFire>();
    confirm->butConfirm = Child(confirmObject, "Confirm")->AddComponent<engine::Button>();
    confirm->textName = TextUnder(confirmObject, "Name");
    confirm->textCost = TextUnder(confirmObject, "Cost");
    confirm->iconBuilding = ImageUnder(confirmObject, "Icon");
    confirm->iconBuilding->fillMethod = engine::FillMethod::Horizontal;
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
    upgrade->iconBuilding->fillMethod = engine::FillMethod::Horizontal;
    upgrade->iconManager = ImageUnder(upgradeObject, "IconManager");
    upgrade->iconManager->fillMethod = engine::FillMethod::Horizontal;
    gm->boxBuildingUpgrade = upgradeObject;
  }

  if (plan.ads_) {
    ads = Child(nullptr, "Ads")->AddComponent<AdController>();
    ads->bannerAndroid = "banner-a";
    ads->bannerIOS = "banner-i";
    ads->interAnroid = "inter-a";
    ads->rewardAndroid = "reward-a";
    ads->useBanner = plan.adSwitches.useBanner;
    ads->useInter = plan.adSwitches.useInter;
    ads->blockAds = plan.adSwitches.blockAds;
  }

  // With a quest panel there is one city per quest list and cities_ is ignored: quests of {{}, {}}
  // give two cities without quests.
  const int cityCount = plan.questPanel_ ? static_cast<int>(plan.quests.size()) : plan.cities_;
  if (plan.questPanel_) {
    // BuildCity appends to both lists, so they are emptied first to make position c stand for city
    // c.
    gm->listLevelMap.clear();
    gm->listLevelTitle.clear();
  }
  for (int c = 0; c < cityCount; ++c) BuildCity(plan, c);
  // Only the level lists change. With two buildings, City0 keeps Shop0 and City1 lists Shop1,
  // while Shop1's object stays a child of City0 and buildings still holds both. The plan needs a
  // building and a second city, since back() on an empty list is undefined and at(1) throws when
  // there is one city.
  if (plan.lastBuildingInSecondCity_) {
    BuildingManager* last = buildings.back();
    city->levelBuildings.pop_back();
    cities.at(1)->levelBuildings.push_back(last);
  }

  if (plan.rig_ || plan.hud_) {
    engine::Object* rigObject = Child(nullptr, "CameraRig");
    rigObject->SetLocalPosition(plan.rigAt_);
    rig = rigObject->AddComponent<CameraManager>();
    gm->myCamera = rig;
    if (plan.hud_) {
      // The camera object stands on the ground; the camera that renders sits behind and
      // above it, looking down at the tilt the drag expects.
      engine::Object* view = Child(rigObject, "Camera");
      // The angle is turned into radians and places the camera 50 units from the world origin. A
      // tilt of 30 degrees, for example, would give a height of 25 and a z of about -43.3. The
      // target is the origin and not the rig, so rigAt_ does not shift the view.
      const float tilt = CameraManager::kGroundTiltDegrees * 3.14159265f / 180;
      view->SetPosition({0, 50 * std::sin(tilt), -50 * std::cos(tilt)});
      view->LookAt({0, 0, 0});
      // This replaces the top camera in the camera member if the plan asked for both.
      camera = view->AddComponent<engine::Camera>();
      hud.cameraRig = rigObject;
      hud.camera = camera;
    }
  }
  if (plan.questPanel_) BuildQuestPanel();
  if (plan.staffPanels_) BuildStaffPanels();
  if (plan.ads_) BuildAdOffer();
}

// Small, in the bottom-left corner where a widget needs a rectangle: one without would cover
// the screen, and a slider follows any press on it.
void Town::BuildHud() {
  hud.canvas = canvas;
  hud.textTotalMoney = TextUnder(canvasObject, "TotalMoney");
  hud.textTotalGold = TextUnder(canvasObject, "TotalGold");
  hud.textTotalDiamond = TextUnder(canvasObject, "TotalDiamond");
  hud.textTotalWheel = TextUnder(canvasObject, "TotalWheel");
  hud.textIncomeMoney = TextUnder(canvasObject, "IncomeMoney");
  hud.textLevelFireman = TextUnder(canvasObject, "LevelFireman");
  hud.signAdsSpin = Child(canvasObject, "SignAdsSpin");
  hud.butRemoveAd = Child(canvasObject, "ButRemoveAd")->AddComponent<engine::Button>();
  hud.imageMusic = ImageUnder(canvasObject, "Music");
  hud.imageSound = ImageUnder(canvasObject, "Sound");
  engine::Object* slider = Child(canvasObject, "SliderZoom");
  auto* sliderRect = slider->AddComponent<engine::RectTransform>();
  sliderRect->SetAnchors({0, 0}, {0, 0});
  sliderRect->SetPivot({0, 0});
  sliderRect->SetSizeDelta({4, 4});
  hud.sliderZoom = slider->AddComponent<engine::Slider>();

  hud.boxComeBack = Child(canvasObject, "BoxComeBack");
  hud.textMoneyComeBack = TextUnder(hud.boxComeBack, "Money");
  hud.textTimeLeaved = TextUnder(hud.boxComeBack, "TimeLeaved");
  hud.textX2ComeBack = TextUnder(hud.boxComeBack, "X2Price");
  hud.butX2Diamond = Child(hud.boxComeBack, "ButX2Diamond")->AddComponent<engine::Button>();
  hud.butX2WatchAd = Child(hud.boxComeBack, "ButX2WatchAd")->AddComponent<engine::Button>();
  hud.boxComeBack->SetActive(false);

  engine::Object* xIncome = Child(canvasObject, "ButXIncome");
  hud.cooldownXIncome = ImageUnder(xIncome, "Cooldown", false);
  hud.iconAdsXIncome = Child(xIncome, "IconAds");
  hud.textXIncome = Child(xIncome, "Label");
  hud.boxConfirmWatchAd = Child(canvasObject, "BoxConfirmWatchAd", false);

  hud.listButSide = Child(canvasObject, "SideButtons");
  hud.listButSetting = Child(canvasObject, "SettingButtons");
  // Names count from 1 and the list from 0, so Guide1 is tutorialBoxes[0]. Build relies on there
  // being 19 of them.
  for (int step = 1; step <= 19; ++step)
    hud.tutorialBoxes.push_back(Child(canvasObject, "Guide" + std::to_string(step), false));
}

// Creates city number index and registers it with gm and cities in the same order, so both lists
// share that index. The fire station and the buildings go into city 0 alone, while bank trucks go
// into each city. A plan with no cities therefore gets no buildings, whatever number it asks for.
void Town::BuildCity(const TownBuilder& plan, int index) {
  engine::Object* cityObject = Child(nullptr, "City" + std::to_string(index));
  LevelMap* map = cityObject->AddComponent<LevelMap>();
  if (plan.questPanel_) {
    map->nameMap = "Street " + std::to_string(index);
    map->iconBadge = "Badge" + std::to_string(index);
    map->limitXAxis = {-50, 50};
    map->limitZAxis = {-50, 50};
    map->listQuest = plan.quests[index];
  }
  gm->listLevelMap.push_back(cityObject);
  cities.push_back(map);
  // Must be set before the calls below, because BuildFireStation and BuildBuilding store the truck
  // and the buildings through city.
  if (index == 0) city = map;
  if (plan.questPanel_) gm->listLevelTitle.push_back(Child(canvasObject, "Title" + std::to_string(index)));
  // The station comes before the buildings, since BuildBuilding takes its node from the list
  // filled here.
  if (index == 0 && plan.fireStation_) BuildFireStation(plan, cityObject);
  if (plan.bankTrucks_) BuildBankTruck(cityObject, index);
  if (index == 0)
    for (int i = 0; i < plan.buildings; ++i) BuildBuilding(plan, cityObject, i);
}

// Lays out a road with one stop per building and parks the fire truck at its start. The nodes list
// has a fixed layout: 0 is Node1, 1 is NodeEnd, and building i has node 2 + i. BuildBuilding
// counts on that offset, so an extra node must go at the end.
void Town::BuildFireStation(const TownBuilder& plan, engine::Object* cityObject) {
  engine::Object* road = Child(cityObject, "Road");
  graph = road->AddComponent<Graph>();
  auto addNode = [&](const std::string& name, engine::Vec3 at) {
    engine::Object* o = Child(road, name);
    o->SetLocalPosition(at);
    Node* n = o->AddComponent<Node>();
    graph->m_Nodes.push_back(n);
    nodes.push_back(n);
    return n;
  };
  Node* start = addNode("Node1", {0, 0, 0});
  Node* exit = addNode("NodeEnd", {0, 0, -10});
  // This link runs one way: the truck can drive from the start to the exit, but the exit has no
  // link back.
  start->m_Connections.push_back(exit);
  Node* previous = start;
  for (int i = 0; i < plan.buildings; ++i) {
    // Three buildings give A at (0, 0, 10), B at (10, 0, 10) and C at (20, 0, 10).
    const engine::Vec3 at = i == 0 ? engine::Vec3{0, 0, 10} : engine::Vec3{10.0f * i, 0, 10};
    // Names are single characters counted up from 'A', so tests can ask for node("B"). They stay
    // letters for up to 26 buildings.
    Node* n = addNode(std::string(1, static_cast<char>('A' + i)), at);
    // Stops are chained in both directions, so the way from Node1 to C passes through A and B, and
    // back again the same way.
    previous->m_Connections.push_back(n);
    n->m_Connections.push_back(previous);
    previous = n;
  }

  firemen = Child(cityObject, "Firemen");
  engine::Object* truckObject = Child(cityObject, "Truck");
  truck = truckObject->AddComponent<FireCarManager>();
  truck->myGraph = graph;
  truck->nodeStart = start;
  truck->nodeCurrent = start;
  truck->nodeEnd = exit;
  truck->listSkin = {Child(truckObject, "Red"), Child(truckObject, "Blue")};
  truck->goldTruckSkin = Child(truckObject, "Gold", false);
  truck->containFireman = firemen;
  city->levelCar = truck;
}

// Gives one city its own three-node road, a truck waiting on the first node and a label on the
// shared canvas. The parts are appended once per city, so bankTrucks[index] belongs to city index.
void Town::BuildBankTruck(engine::Object* cityObject, int index) {
  BankTruckParts parts;
  parts.city = cityObject->GetComponent<LevelMap>();
  engine::Object* road = Child(cityObject, "Road");
  parts.graph = road->AddComponent<Graph>();
  const engine::Vec3 at[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  for (int k = 0; k < 3; ++k) {
    engine::Object* n = Child(road, "N" + std::to_string(k));
    n->SetLocalPosition(at[k]);
    Node* node = n->AddComponent<Node>();
    parts.graph->m_Nodes.push_back(node);
    parts.nodes.push_back(node);
  }
  // Links N0 with N1 and N1 with N2 in both directions. There is no direct link from N0 to N2, so
  // the truck has to go round the corner at (10, 0, 0).
  for (int k = 0; k < 2; ++k) {
    parts.nodes[k]->m_Connections.push_back(parts.nodes[k + 1]);
    parts.nodes[k + 1]->m_Connections.push_back(parts.nodes[k]);
  }
  engine::Object* truckObject = Child(cityObject, "BankTruck");
  parts.truck = truckObject->AddComponent<BankTruckManager>();
  parts.truck->myGraph = parts.graph;
  parts.truck->nodeCurrent = parts.nodes[0];
  parts.truck->pointTitle = Child(truckObject, "PointTitle");
  parts.truck->pointTitle->SetLocalPosition({0, 3, 0});
  // Found by path, so the templates must exist before any city is built.
  parts.truck->effectDestroy = world.Find("Templates/Poof");

  // Labels of different cities share one canvas, so the city index goes into the name to tell them
  // apart.
  engine::Object* labelObject = Child(canvasObject, "BankTruckLabel" + std::to_string(index));
  labelObject->AddComponent<engine::RectTransform>();
  parts.label = labelObject->AddComponent<TitleBankTruck>();
  parts.label->myBankTruck = parts.truck;
  parts.label->butEarn = Child(labelObject, "ButEarn", false);
  parts.label->earMoney = TextUnder(parts.label->butEarn, "Money");
  // City, label and truck are joined here: the city leads to its label, and the label leads to the
  // truck.
  parts.city->myTitleBankTruck = parts.label;
  bankTrucks.push_back(parts);
}

// Creates building i in the first city, with its state pictures, fireman slots and, if planned, a
// label. The index serves as idBuilding, as the suffix of the names and as the position in
// buildings, so calls must come in order from 0.
void Town::BuildBuilding(const TownBuilder& plan, engine::Object* cityObject, int i) {
  engine::Object* o = Child(cityObject, "Building" + std::to_string(i));
  auto* building = o->AddComponent<BuildingManager>();
  building->idBuilding = i;
  building->nameBuilding = "Shop" + std::to_string(i);
  if (plan.fireStation_) {
    // The first two road nodes are the start and the exit, hence the offset of 2.
    building->myNode = nodes[2 + i];
    // Stands 4 units to the left of its stop: building 1 has its node at (10, 0, 10) and ends up
    // at (6, 0, 10). Without a station the buildings simply line up along x, 10 units apart.
    o->SetLocalPosition(building->myNode->object()->localPosition() + engine::Vec3{-4, 0, 0});
  } else {
    o->SetLocalPosition({static_cast<float>(i) * 10.0f, 0, 0});
  }
  building->buildClean = Child(o, "Clean");
  building->buildBurnt = Child(o, "Burnt");
  building->buildFire = Child(o, "Fire");
  Child(building->buildFire, "Flame0");
  Child(building->buildFire, "Flame1");
  building->buildLight = Child(o, "Light");
  building->pointTitle = Child(o, "PointTitle");
  building->pointTitle->SetLocalPosition({0, 0, 2});
  building->pointFireMan = Child(o, "Slots");
  for (int k = 0; k < plan.slots_; ++k) {
    engine::Object* slot = Child(building->pointFireMan, "Slot" + std::to_string(k));
    // Slots sit side by side in front of the building. Three of them get x values of -1, 0 and 1,
    // centred on it.
    if (plan.fireStation_) slot->SetLocalPosition({static_cast<float>(k) - 1.0f, 0, 2});
  }
  building->effectConfettis = Child(o, "Confetti", false);

  if (plan.labels_) {
    engine::Object* l = Child(canvasObject, "Label" + std::to_string(i));
    l->AddComponent<engine::RectTransform>();
    auto* title = l->AddComponent<TitleBuilding>();
    auto bar = [&](engine::Object* parent, const std::string& name) {
      engine::Image* image = ImageUnder(parent, name);
      image->fillMethod = engine::FillMethod::Horizontal;
      return image;
    };
    title->myBuilding = building;
    title->stateButton = Child(l, "StateButton");
    title->textState = TextUnder(title->stateButton, "Text");
    title->butFire = Child(l, "ButFire");
    title->burnMoney = TextUnder(title->butFire, "Price");
    title->butUpgrade = Child(l, "ButUpgrade");
    title->butEarn = Child(l, "ButEarn");
    title->fireState = Child(l, "FireState");
    title->numFireman = TextUnder(title->fireState, "Count");
    title->processFire = bar(title->fireState, "Bar");
    title->upgradeState = Child(l, "UpgradeState");
    title->earnState = Child(l, "EarnState");
    title->earMoney = TextUnder(title->earnState, "Income");
    title->processEarn = bar(title->earnState, "Bar");
    title->processEarnSpeed = bar(title->earnState, "BarSpeed");
    title->iconManager = bar(title->earnState, "Manager");
    title->iconNoManager = "NoManager";
    // The label and the building point at each other; myBuilding above is the other half of the
    // link.
    building->myTitle = title;
  }
  // The city's list is what the level holds and may lose its last entry to the second city; the
  // town's own list keeps every building for lookup by index.
  city->levelBuildings.push_back(building);
  buildings.push_back(building);
}

// Builds the map texts, badges, quest rows, reward cards and global map. It runs after the cities
// because the map has one entry for each of them.
void Town::BuildQuestPanel() {
  engine::Object* canvasRoot = canvasObject;
  gm->textMap = TextUnder(canvasRoot, "TextMap");
  gm->iconBadge = ImageUnder(canvasRoot, "IconBadge");
  sign = Child(canvasRoot, "SignNewMap", false);
  lockAll = Child(canvasRoot, "PanelLockAll", false);
  nextLevel = Child(canvasRoot, "BoxNextLevel", false);
  containBadge = Child(canvasRoot, "ContainBadge");
  gm->signNewMap = sign;
  gm->panelLockAll = lockAll;
  gm->boxNextLevel = nextLevel;
  gm->containBadge = containBadge;
  engine::Object* badge = Child(templates, "Badge");
  badge->AddComponent<engine::Image>()->sprite = "BadgeTemplate";
  gm->preBadge = badge;

  // The quest panel: the row template first, hidden.
  questRows = Child(canvasRoot, "Rows");
  // This hidden template has to stay child 0 of Rows, because QuestRows starts counting at child
  // 1. An object added to Rows before it would be taken for the template.
  engine::Object* row = Child(questRows, "Row", false);
  row->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 80});
  auto* show = row->AddComponent<QuestShow>();
  show->textName = TextUnder(row, "Name");
  show->iconQuest = ImageUnder(row, "Icon");
  show->objProcess = Child(row, "Process");
  show->textProcess = TextUnder(show->objProcess, "Text");
  show->processQuest = ImageUnder(show->objProcess, "Bar");
  show->objComplete = Child(row, "Complete", false);
  show->iconDone = ImageUnder(show->objComplete, "IconDone");
  gm->containQuest = questRows;
  gm->textProcessQuest = TextUnder(canvasRoot, "TextProcessQuest");
  gm->imgProcessQuest = ImageUnder(canvasRoot, "ImgProcessQuest");

  // The reward card template.
  rewardCards = Child(canvasRoot, "Rewards");
  // The same rule holds here: ShownCard stops at child 1, so the template must remain the first
  // child.
  engine::Object* cardObject = Child(rewardCards, "Card", false);
  auto* card = cardObject->AddComponent<CardReward>();
  card->borderCard = ImageUnder(cardObject, "Border");
  card->colorCard = ImageUnder(cardObject, "Color");
  card->iconCard = ImageUnder(cardObject, "Icon");
  card->textValue = TextUnder(cardObject, "Value");
  card->borderNormal = "BorderNormal";
  card->borderRare = "BorderRare";
  card->borderEpic = "BorderEpic";
  card->borderLegendary = "BorderLegendary";
  // Each rarity has its own red value and each pack below its own sprite name, so a test can tell
  // from the card alone which choice the game made.
  card->colorNormal = {0.1f, 0, 0, 1};
  card->colorRare = {0.2f, 0, 0, 1};
  card->colorEpic = {0.3f, 0, 0, 1};
  card->colorLegendary = {0.4f, 0, 0, 1};
  card->moneyPackA = "MoneyA";
  card->moneyPackB = "MoneyB";
  card->moneyPackC = "MoneyC";
  card->moneyPackD = "MoneyD";
  card->goldPackA = "GoldA";
  card->goldPackB = "GoldB";
  card->goldPackC = "GoldC";
  card->goldPackD = "GoldD";
  card->diamondPackA = "DiamondA";
  card->diamondPackB = "DiamondB";
  card->diamondPackC = "DiamondC";
  card->diamondPackD = "DiamondD";
  card->iconWheelSpin = "WheelSpin";
  gm->containQuestReward = rewardCards;

  // The global map: one entry per city with its lock cover and current marker.
  globalMapObject = Child(canvasRoot, "BoxGlobalMap", false);
  globalMap = globalMapObject->AddComponent<BoxGlobalMap>();
  globalMap->colorSelect = {1, 1, 1, 1};
  globalMap->colorUnselect = {0.5f, 0.5f, 0.5f, 1};
  // Entry c stands for city c. In each entry Lock is child 0 and Current, hidden at first, is
  // child 1.
  for (int c = 0; c < static_cast<int>(cities.size()); ++c) {
    engine::Image* entry = ImageUnder(globalMapObject, "Entry" + std::to_string(c));
    Child(entry->object(), "Lock");
    Child(entry->object(), "Current", false);
    globalMap->listLevelShow.push_back(entry);
  }
  gm->boxGlobalMap = globalMapObject;
}

namespace {
// Five stars; with holders each star holder has its lit picture as child 0.
std::vector<engine::Object*> MakeStars(engine::World& world, engine::Object* parent, bool holders) {
  std::vector<engine::Object*> stars;
  for (int k = 0; k < 5; ++k) {
    engine::Object* star = Child(world, parent, "Star" + std::to_string(k));
    if (holders) Child(world, star, "Lit");
    stars.push_back(star);
  }
  return stars;
}
}  // namespace

void Town::BuildStaffPanels() {
  gm->listCountry = {CountryCharacter("Aland", "FlagA"), CountryCharacter("Borduria", "FlagB")};
  engine::Object* root = canvasObject;

  engine::Object* listObject = Child(root, "BoxManagerList", false);
  managerList = listObject->AddComponent<BoxManagerList>();
  managerList->showList = Child(listObject, "ShowList");
  managerList->showNoManager = Child(listObject, "ShowNoManager");
  managerRows = Child(managerList->showList, "Rows");
  // Unlike the quest row, this template is left active, so a row's active flag does not tell it
  // from a real one. ManagerRows skips it by comparing with managerList->itemManager.
  engine::Object* item = Child(managerRows, "Item");
  auto* row = item->AddComponent<ItemManager>();
  row->textClass = TextUnder(item, "Class");
  row->textLevel = TextUnder(item, "Level");
  // These stars are shown or hidden themselves, while the two upgrade panels below use holders
  // with a Lit child. A test must pass the matching flag to LitStars.
  row->listStars = MakeStars(world, item, false);
  row->flagManager = ImageUnder(item, "Flag");
  row->iconManager = ImageUnder(item, "Icon");
  row->showWorking = Child(item, "Working");
  managerList->itemManager = item;
  gm->boxManagerList = listObject;

  engine::Object* questionObject = Child(root, "BoxConfirmManager", false);
  managerQuestion = questionObject->AddComponent<BoxConfirmManager>();
  managerQuestion->iconBuilding = ImageUnder(questionObject, "IconBuilding");
  managerQuestion->iconManager = ImageUnder(questionObject, "IconManager");
  managerQuestion->textInformation = TextUnder(questionObject, "Text");
  gm->boxConfirmManager = questionObject;

  engine::Object* cardObject = Child(root, "BoxManagerUpgrade", false);
  managerCard = cardObject->AddComponent<BoxManagerUpgrade>();
  managerCard->textClass = TextUnder(cardObject, "Class");
  managerCard->textName = TextUnder(cardObject, "Name");
  managerCard->textLevel = TextUnder(cardObject, "Level");
  managerCard->textIncome = TextUnder(cardObject, "Income");
  managerCard->textUpgrade = TextUnder(cardObject, "Upgrade");
  engine::Object* skills = Child(cardObject, "Skills");
  managerCard->skillItem = Child(skills, "Skill");
  TextUnder(managerCard->skillItem, "Text");
  managerCard->listStars = MakeStars(world, Child(cardObject, "Stars"), true);
  managerCard->iconFlag = ImageUnder(cardObject, "Flag");
  managerCard->iconManager = ImageUnder(cardObject, "Icon");
  managerCard->butUpgradeStar = Child(cardObject, "ButStar");
  gm->boxManagerUpgrade = cardObject;

  engine::Object* crewObject = Child(root, "BoxFiremanUpgrade", false);
  crew = crewObject->AddComponent<BoxFiremanUpgrade>();
  crew->textLevel = TextUnder(crewObject, "Level");
  crew->textSpeedMove = TextUnder(crewObject, "SpeedMove");
  crew->textSpeedFire = TextUnder(crewObject, "SpeedFire");
  crew->textUpgrade = TextUnder(crewObject, "Upgrade");
  crew->listStars = MakeStars(world, Child(crewObject, "Stars"), true);
  crew->butUpgradeStar = Child(crewObject, "ButStar");
  crew->butUseBoost = Child(crewObject, "ButBoost");
  gm->boxFiremanUpgrade = crewObject;
  // If the plan has a HUD as well, gm now uses these two labels, while hud.textLevelFireman and
  // hud.textTotalGold still name the earlier ones. Checks in such a town should read them through
  // gm.
  gm->textLevelFireman = TextUnder(root, "LevelFireman");
  gm->textTotalGold = TextUnder(root, "Gold");
}

// Adds the offer to the BoxConfirmWatchAd panel made earlier, so a plan with ads needs the HUD or
// the bank trucks as well; otherwise there is no panel to extend.
void Town::BuildAdOffer() {
  engine::Object* panel = gm->boxConfirmWatchAd;
  adBox = panel->AddComponent<BoxConfirmWatchAd>();
  adIcon = world.Create("Icon", panel)->AddComponent<engine::Image>();
  adTextReward = world.Create("Reward", panel)->AddComponent<engine::Text>();
  adTextDetail = world.Create("Detail", panel)->AddComponent<engine::Text>();
  adBox->iconReward = adIcon;
  adBox->textReward = adTextReward;
  adBox->textDetail = adTextDetail;
  // The names all differ, so the picture on the offer shows which kind of reward was chosen.
  adBox->typeLootBox = "LootBox";
  adBox->typeGold = "Gold";
  adBox->typeDiamond = "Diamond";
  adBox->typeSpin = "Spin";
  adBox->typeXIncome = "X2";
  adBox->typeGoldTruck = "GoldTruck";
  adBox->typeMoney = "Money";
}

// Searches the fire station road only and returns null for an unknown name. Bank truck nodes are
// kept in their own BankTruckParts.
Node* Town::node(const std::string& name) const {
  for (Node* n : nodes)
    if (n->name() == name) return n;
  return nullptr;
}

// Plays whole frames to cover the given time without moving the manual clock; use Frames when the
// time of day has to pass too. dt must be above zero.
void Town::Run(float seconds, float dt) {
  // The small subtraction absorbs float error: 1 second at 0.02 may divide to slightly over 50 and
  // would otherwise round up to 51 frames. A real remainder still counts, so 1.01 seconds gives
  // 50.5 and plays 51. Zero seconds plays none.
  const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-3f));
  for (int i = 0; i < frames; ++i) world.Frame(dt);
}

// Plays count frames and moves the manual clock along in whole seconds, after the frame that
// completes them. That frame itself still sees the old time.
void Town::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) {
    world.Frame(dt);
    elapsed_ += dt;
    const int64_t whole = static_cast<int64_t>(elapsed_);
    // The fraction is carried over to later frames and later calls. With dt 0.4 the sum reaches
    // 1.2 on the third frame, the clock moves 1 second and 0.2 stays.
    elapsed_ -= static_cast<double>(whole);
    if (clock != nullptr) clock->Advance(whole);
  }
}

// Puts a fireman into a free slot of building i directly, with no truck drive. He is linked to the
// building but not counted as fighting the fire until Arrive is called for him. The plan must have
// buildings or a station, which is when the template exists.
FireManManager* Town::Unload(int i) {
  BuildingManager& building = b(i);
  // Makes room first, so that the slot lookup below has one to find. With 0 free slots it asks for
  // 1 fireman to be removed, with -2 for 3.
  if (building.NumberSlotFireman() < 1) building.RemoveOldFireman(1 - building.NumberSlotFireman());
  const int slot = building.GetIndexSlotFireman();
  engine::Object* copy = world.Instantiate(*firemanTemplate, building.pointFireMan->Child(slot));
  copy->SetActive(true);
  auto* fireman = copy->GetComponent<FireManManager>();
  // Arrive finds its building through this pointer.
  fireman->buildBurnt = &building;
  building.myFireman.push_back(fireman);
  return fireman;
}

// Does for a fireman from Unload what reaching the fire involves: turns on the water gun, raises
// the crew count, saves it, starts the fire time once the crew is complete and refreshes the
// number shown.
void Town::Arrive(FireManManager& fireman, int units, bool paid) {
  BuildingManager& building = *fireman.buildBurnt;
  fireman.waterGun->SetActive(true);
  // The count stops at the crew size: with 3 of 4 present, adding 2 gives 4. The save and the test
  // for a full crew below both use this new value, so it has to come first.
  building.countFireman = std::min(building.countFireman + units, building.numberFireman);
  building.SaveFireman(paid);
  if (building.countFireman >= building.numberFireman) building.SetRunFireTime();
  building.UpdateNumberFireman();
}

void Town::Burn(int i) {
  b(i).ChangeBuildingState(BuildingState::burnt);
  // Refreshed after the state change, so the fire truck button is worked out with the building
  // already burnt.
  FireDispatch::Of(*gm).UpdateButtonFirecarState();
}

void Town::Call() { FireDispatch::Of(*gm).ButCallFirecar(); }

// Adds a running record by setting three fields; the rest keep the defaults of RunTimeProfit. Use
// AddRecord when the automatic flag or the mesh matters.
void Town::Earn(const std::string& profit) {
  RunTimeProfit record;
  record.isRun = true;
  record.totalTime = 1000;
  record.profit = profit;
  gm->listRunProfit.push_back(record);
}

// The elapsed part starts at 0 and the one mesh fills both object arguments. The reference
// returned points into gm->listRunProfit, so it must not be used after that record is removed.
RunTimeProfit& Town::AddRecord(std::string profit, float totalTime, bool isAuto, bool isRun, engine::Object* mesh) {
  gm->listRunProfit.emplace_back(0.0f, totalTime, isAuto, isRun, std::move(profit), mesh, mesh);
  return gm->listRunProfit.back();
}

std::vector<QuestShow*> Town::QuestRows() const {
  std::vector<QuestShow*> shown;
  // Starts at 1 to pass over the template. Rows marked for destruction can still be among the
  // children, so they are left out along with hidden ones.
  for (int i = 1; i < questRows->ChildCount(); ++i)
    if (questRows->Child(i)->activeSelf() && !questRows->Child(i)->isDying())
      shown.push_back(questRows->Child(i)->GetComponent<QuestShow>());
  return shown;
}

std::vector<int> Town::ShownQuests() const {
  std::vector<int> indices;
  for (QuestShow* row : QuestRows()) indices.push_back(row->indexQuest);
  return indices;
}

// Walks backwards, so the card added last is returned when several are active. The template at
// child 0 is not considered, and the result is null when no card is showing.
CardReward* Town::ShownCard() const {
  for (int i = rewardCards->ChildCount() - 1; i >= 1; --i)
    if (rewardCards->Child(i)->activeSelf()) return rewardCards->Child(i)->GetComponent<CardReward>();
  return nullptr;
}

std::vector<ItemManager*> Town::ManagerRows() const {
  std::vector<ItemManager*> rows;
  for (int k = 0; k < managerRows->ChildCount(); ++k) {
    engine::Object* child = managerRows->Child(k);
    if (child == managerList->itemManager || child->isDying()) continue;
    rows.push_back(child->GetComponent<ItemManager>());
  }
  return rows;
}

// Follows the steps of a player asking for a manager: the upgrade panel is bound to the building
// and shown before the event names that panel as the sender. The plan needs the building panels.
void Town::OpenListFor(int i) {
  upgrade->CallStart(&b(i));
  SetShown(upgrade->object(), true);
  Emit(world, ManagerListAsked{upgrade});
}

// Gives one value per event with that name, in recorded order. An event without the key yields
// "<missing>" instead of being dropped, so the size of the result is also the number of such
// events.
std::vector<std::string> Town::EventValues(const std::string& name, const std::string& key) const {
  std::vector<std::string> values;
  for (const auto& e : analytics.events())
    if (e.name == name) values.push_back(e.params.count(key) ? e.params.at(key) : "<missing>");
  return values;
}

int Town::CountSound(const std::string& clip) const {
  int n = 0;
  for (const std::string& c : Sounds()) n += c == clip;
  return n;
}

// The flag must match how the stars were built: with holders the lit picture is child 0 of the
// star, and without them the star itself is shown or hidden.
int LitStars(const std::vector<engine::Object*>& stars, bool holders) {
  int lit = 0;
  for (engine::Object* star : stars) lit += IsShown(holders ? star->Child(0) : star) ? 1 : 0;
  return lit;
}

PeopleManager* AddWalker(engine::World& world, engine::Object* parent, const std::string& name,
                         const RouteOptions& o) {
  // Shares the Templates group of a town or of an earlier walker, and creates one with its Poof
  // when there is none, so walkers also work in a bare world.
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
    // Points beyond the end of the times list wait with {1, 1}. With three points and one time, W1
    // and W2 get that default.
    step.listTime = i < o.times.size() ? o.times[i] : engine::Vec2{1, 1};
    step.aniName = "Stand" + std::to_string(i);
    people->listPath.push_back(step);
  }
  engine::Object* figure = Child(world, root, "Figure");
  people->myCharater = figure;
  people->myAnimator = figure->AddComponent<engine::Animator>();
  // Each stop's aniName needs a clip of the same name. Two points give Walk, Happy, Stand0 and
  // Stand1; the loops here and above must build the names alike.
  people->myAnimator->clips = {{"Walk"}, {"Happy"}};
  for (size_t i = 0; i < o.points.size(); ++i) people->myAnimator->clips.push_back({"Stand" + std::to_string(i)});
  people->effectDestroy = world.Find("Templates/Poof");
  people->pathReverse = o.pathReverse;
  people->runOneTime = o.runOneTime;
  people->currentPoint = o.currentPoint;
  people->speedMove = o.speed;
  return people;
}

// Sets just the three fields that decide what is counted and how far; name, progress and reward
// keep their defaults. Use Q when those matter.
QuestInfor Quest(TypeQuest type, int idSpecial, int64_t target) {
  QuestInfor quest;
  quest.typeQuest = type;
  quest.idSpecial = idSpecial;
  quest.targetValue = target;
  return quest;
}

QuestInfor Q(TypeQuest type, int64_t target, int64_t current, TypeReward reward, int valueReward, int indexReward) {
  QuestInfor quest;
  quest.nameQuest = "Quest";
  quest.typeQuest = type;
  quest.targetValue = target;
  quest.currentValue = current;
  quest.iconQuest = "Icon";
  quest.typeReward = reward;
  quest.valueReward = valueReward;
  quest.indexReward = indexReward;
  return quest;
}

// An unlocked manager whose full picture name is derived from the head: "Ann" gives "AnnFull".
// Fields not set here, such as the id, keep their defaults.
ManagerCharacter Manager(const std::string& income, int level, int star, const std::string& head) {
  ManagerCharacter m;
  m.income = income;
  m.level = level;
  m.star = star;
  m.iconHead = head;
  m.iconFull = head + "Full";
  m.unlocked = true;
  return m;
}

// Texts are derived from the id, which makes entries easy to tell apart: id 3 gives Manager3,
// Head3, Full3 and NoBG3, and 3 % 2 passes 1.
ManagerCharacter Entry(int id, const std::string& income, const std::string& upgrade, int level, int star,
                       bool unlocked, ClassManager classType) {
  return ManagerCharacter(id, "Manager" + std::to_string(id), "Head" + std::to_string(id),
                          "Full" + std::to_string(id), "NoBG" + std::to_string(id), level, star, id % 2,
                          income, upgrade, classType, {SkillManagement::Bakery_Management}, unlocked);
}

// Writes the saved keys of building 0 directly, so it has to run before the launch that should
// load them.
void SaveBurningWithWholeCrew(engine::SavedStore& store) {
  store.SetInt("BuildingState0", 1);
  store.SetInt("CountFireman0", 4);
  store.SetString("IndexFireman0", "");
  store.Flush();
}

// StaffStreet and CityStreet start from this plan, so a change here reaches the tests of both.
TownBuilder ShopStreet(engine::SavedStore& store) {
  return TownBuilder(store).Buildings(2).Labels().BuildingPanels().TopCamera();
}
TownBuilder FireStreet(engine::SavedStore& store) {
  return TownBuilder(store).Seed(11).Step(0.02f).Money("10000").Buildings(2).FireStation().CameraRig({5, 0, 5});
}
TownBuilder StaffStreet(engine::SavedStore& store) { return ShopStreet(store).Buildings(3).StaffPanels().FirstFrame(); }
// Two empty quest lists are enough to get two cities and the quest panel, with no quests to load.
TownBuilder CityStreet(engine::SavedStore& store) {
  return ShopStreet(store).Quests({{}, {}}).CameraRig().FirstFrame();
}
// Has no cities and so no buildings; AdsHud asks for one city on top of it and adds the ads.
TownBuilder HudOnly(engine::SavedStore& store, engine::RecordingAnalytics& recorder) {
  return TownBuilder(store).Seed(1).Tutorial().Cities(0).WalletHud().ManualClock(kStartClock).Analytics(recorder);
}
TownBuilder AdsHud(engine::SavedStore& store, engine::RecordingAnalytics& recorder) {
  return HudOnly(store, recorder).Cities(1).Ads();
}
// Takes no store, so the town falls back on its own and nothing carries over to another town.
TownBuilder BankStreet(int cities) { return TownBuilder().Step(0.02f).Cities(cities).BankTrucks(); }

TownTest::TownTest() = default;
TownTest::~TownTest() { Drop(); }

// With a quest panel the launch writes the quests' progress, then quits the town on show
// (which saves what it holds) before the new one is built: a relaunch in a loop sees the
// old town's save over what was written, as the city tests have always played it.
void TownTest::Launch() {
  // In this branch the old town goes without a quit call, so the new one finds just what had
  // reached the store by then.
  if (!plan.hasQuestPanel()) {
    Drop();
    Build();
    return;
  }
  for (int c = 0; c < static_cast<int>(plan.quests.size()); ++c)
    for (int k = 0; k < static_cast<int>(plan.quests[c].size()); ++k) {
      const QuestInfor& quest = plan.quests[c][k];
      // The keys are formed from the object names that BuildCity gives the cities; if the two
      // differed, the new town would not find this progress.
      const std::string cityName = "City" + std::to_string(c);
      store().SetString(KeyQuestCurrent(cityName, k), std::to_string(quest.currentValue));
      store().SetInt(KeyQuestIsDone(cityName, k), quest.isDone);
    }
  store().Flush();
  Restart();
}

// The quit call needs a living world, so it comes before Drop. On a first launch there is no town
// yet and the call is skipped.
void TownTest::Restart() {
  if (town) town->world.ApplicationQuit();
  Drop();
  Build();
}

// Ends the town without building another. The flush follows the quit call so that values set
// during it are written out too. With no town running, this does nothing.
void TownTest::Quit() {
  if (!town) return;
  town->world.ApplicationQuit();
  store().Flush();
  Drop();
}

void TownTest::Start() {
  Launch();
  // The world pointer is set during Launch, so the ad network can be attached no earlier than
  // this. The two frames after it then run with the network in place.
  world->SetAds(&network);
  Frames(2);
}

void TownTest::Frames(int count, float dt) {
  town->Frames(count, dt);
  // Remembers the time reached, so a later relaunch starts its manual clock from there and not
  // from the first start time.
  if (clock != nullptr) now = clock->NowLocal();
}

// Accepts the offer, lets 11 seconds pass and closes the ad. The last frame gives the game a turn
// after the closing, so the result can be checked at once. It needs a plan with ads, which is what
// sets box.
void TownTest::WatchToTheEnd() {
  box->ButConfirm();
  Seconds(11);
  network.CloseOverlay();
  Frames(1);
}

void TownTest::Build() {
  // Works on a copy: the clock time and the extra step below stay out of plan, which would
  // otherwise gain another step on each rebuild.
  TownBuilder launch = plan;
  if (launch.manualClock_) launch.now_ = now;
  // This step runs inside Town's constructor, before town is assigned. Code in extraScene must
  // therefore use its arguments or the pointers copied here, not town. Since the first frame comes
  // later, objects it adds take part in that frame.
  launch.Before([this](Town& t) {
    world = &t.world;
    clock = t.clock;
    gm = t.gm;
    ui = t.hud;
    city = t.city;
    ads = t.ads;
    box = t.adBox;
    icon = t.adIcon;
    textReward = t.adTextReward;
    textDetail = t.adTextDetail;
    rig = t.rig;
    extraScene(t.world, *t.gm);
  });
  town = launch.Build();
}

void TownTest::Drop() {
  town.reset();  // frees without life-cycle calls, as the app does after a quit
  // These pointed into the town that has just been freed. Null marks them as gone until the next
  // Build fills them again, and Frames relies on that when it tests clock.
  world = nullptr;
  gm = nullptr;
  clock = nullptr;
  city = nullptr;
  ads = nullptr;
  box = nullptr;
  rig = nullptr;
}

}  // namespace testtown
