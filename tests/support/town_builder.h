#pragma once
// One way to build a game scene in code for the tests: a TownBuilder says what the town
// has (cities, buildings with their slots, labels and panels, a fire station on a road
// network, bank trucks, the quest panel, the staff panels, the wallet and tutorial HUD, the
// ads) and builds it as one load, so the GameManager wakes with every field set. A built
// Town holds the world and hands out its parts; TownTest launches a town again and again on
// one save, for restarts, quits and crashes.
//
// The parts are built in one fixed order (creation order is update order):
//   top camera, Templates (fireman, earn effect, poof), Canvas and the HUD, Audio, Game,
//   building panels, ads controller, cities (roads, fire station, bank trucks, buildings and
//   their labels), camera rig, quest panel, staff panels, ad offer panel, then the test's own
//   Before() steps.
//
// Fire station road network of city 0 (two-way roads):
//   Node1 (0,0,0) start ---- A (0,0,10) ---- B (10,0,10) ...   one way down to NodeEnd (0,0,-10);
//   building i stands 4 west of node i (A, B, ...), its slots around it.
// Bank truck road of every city: N0 (0,0,0) -- N1 (10,0,0) -- N2 (10,0,10) (two-way).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/analytics/analytics.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/object.h"
#include "engine/store/memory_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/ad_controller.h"
#include "game/ads/box_confirm_watch_ad.h"
#include "game/ambience/people.h"
#include "game/buildings/box_building_upgrade.h"
#include "game/buildings/box_confirm_fire.h"
#include "game/buildings/building_manager.h"
#include "game/buildings/fire_man_manager.h"
#include "game/buildings/title_building.h"
#include "game/cities/bank_truck_manager.h"
#include "game/cities/box_global_map.h"
#include "game/cities/level_map.h"
#include "game/cities/quest_show.h"
#include "game/cities/title_bank_truck.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/fire/fire_car_manager.h"
#include "game/rewards/loot_box.h"
#include "game/roads/graph.h"
#include "game/staff/manager_list.h"
#include "game/staff/staff_upgrades.h"

namespace testtown {

using namespace game;

class Town;

// The wallet texts, the come-back panel, the double-income button, the sound and zoom
// controls and the 19 tutorial boxes, under the canvas; the camera rig with a view tilted
// the way the drag expects.
struct Hud {
  engine::Text* textTotalMoney = nullptr;
  engine::Text* textTotalGold = nullptr;
  engine::Text* textTotalDiamond = nullptr;
  engine::Text* textTotalWheel = nullptr;
  engine::Text* textIncomeMoney = nullptr;
  engine::Text* textLevelFireman = nullptr;
  engine::Text* textMoneyComeBack = nullptr;
  engine::Text* textTimeLeaved = nullptr;
  engine::Text* textX2ComeBack = nullptr;
  engine::Object* signAdsSpin = nullptr;
  engine::Object* boxComeBack = nullptr;
  engine::Button* butX2Diamond = nullptr;
  engine::Button* butX2WatchAd = nullptr;
  engine::Button* butRemoveAd = nullptr;
  engine::Image* cooldownXIncome = nullptr;
  engine::Object* iconAdsXIncome = nullptr;
  engine::Object* textXIncome = nullptr;
  engine::Object* boxConfirmWatchAd = nullptr;
  engine::Object* listButSide = nullptr;
  engine::Object* listButSetting = nullptr;
  engine::Image* imageMusic = nullptr;
  engine::Image* imageSound = nullptr;
  engine::AudioSource* music = nullptr;
  engine::Slider* sliderZoom = nullptr;
  engine::Camera* camera = nullptr;
  engine::Object* cameraRig = nullptr;
  engine::Canvas* canvas = nullptr;
  std::vector<engine::Object*> tutorialBoxes;  // steps 1..19 at 0..18
};

// The ad controller's unit ids and designer switches.
struct AdSwitches {
  bool useBanner = true;
  bool useInter = true;
  bool blockAds = false;
};

class TownBuilder {
 public:
  explicit TownBuilder(engine::SavedStore& store) : store_(&store) {}
  // A town on a fresh store of its own.
  TownBuilder() = default;

  // The store the town plays on.
  TownBuilder& Store(engine::SavedStore& store) { store_ = &store; return *this; }
  // The world's random seed (default 7) and the step Frame() and Run() take by default.
  TownBuilder& Seed(uint32_t seed) { seed_ = seed; return *this; }
  TownBuilder& Step(float dt) { step_ = dt; return *this; }
  // Events go to this recorder, which outlives the town (default: the town's own).
  TownBuilder& Analytics(engine::RecordingAnalytics& recorder) { analytics_ = &recorder; return *this; }
  // The wall clock stands still at `now` until the town's Frames() move it.
  TownBuilder& ManualClock(int64_t now) { manualClock_ = true; now_ = now; return *this; }
  // A store that has never played starts the tutorial; by default the town marks it played.
  TownBuilder& Tutorial() { tutorialDone_ = false; return *this; }
  // The balance a store without one starts on.
  TownBuilder& Money(std::string money) { money_ = std::move(money); return *this; }

  // Buildings of city 0 with their fireman slots, each with a floating label if asked.
  TownBuilder& Buildings(int count, int slots = 3) { buildings = count; slots_ = slots; return *this; }
  TownBuilder& Labels() { labels_ = true; return *this; }
  // The fire confirmation and the building upgrade panels.
  TownBuilder& BuildingPanels() { buildingPanels_ = true; return *this; }
  // The number of cities (default 1).
  TownBuilder& Cities(int count) { cities_ = count; return *this; }
  // City 0's road network, its truck, firemen container and spawn timer, and the call button.
  TownBuilder& FireStation() { fireStation_ = true; return *this; }
  // Each city's road with a bank truck and its label, the watch-ad panel; the badge slot at
  // `slot` on the canvas.
  TownBuilder& BankTrucks(engine::Vec2 slot = {300, 500}) { bankTrucks_ = true; badgeSlot_ = slot; return *this; }
  // A CameraManager rig standing at `at` (fire station, quest panel and HUD towns have one).
  TownBuilder& CameraRig(engine::Vec3 at = {}) { rig_ = true; rigAt_ = at; return *this; }
  // A camera above the town looking straight down (the labels are placed through it).
  TownBuilder& TopCamera() { topCamera_ = true; return *this; }
  // Quests per city (the number of lists is the number of cities, city 0 has the buildings),
  // the quest panel with its row template, the reward card, the new-city sign, the input
  // lock, the next-city guide, the badges, the city titles and the global map.
  TownBuilder& Quests(std::vector<std::vector<QuestInfor>> perCity) {
    quests = std::move(perCity);
    questPanel_ = true;
    return *this;
  }
  // The manager list, the transfer question, the manager card and the crew panel, with two
  // countries.
  TownBuilder& StaffPanels() { staffPanels_ = true; return *this; }
  // The last building stays in city 0's tree but is listed by city 1 (the staff tests'
  // second city, which owns a building it does not hold).
  TownBuilder& LastBuildingInSecondCity() { lastBuildingInSecondCity_ = true; return *this; }
  // The wallet/tutorial HUD (see Hud), the background music and a tilted camera rig.
  TownBuilder& WalletHud() { hud_ = true; return *this; }
  // The ad controller, the watch-ad offer panel's parts, and a city to load.
  TownBuilder& Ads(AdSwitches switches = {}) { ads_ = true; adSwitches = switches; return *this; }
  // Runs once everything exists and before anything wakes (designer values, quests, roster).
  TownBuilder& Before(std::function<void(Town&)> step) { before_.push_back(std::move(step)); return *this; }
  // Runs the first frame after the build.
  TownBuilder& FirstFrame() { firstFrame_ = true; return *this; }

  std::unique_ptr<Town> Build() const;

  // Read and changed by tests between launches (the manager roster goes to the game with
  // the quest or staff panels, or when not empty).
  int buildings = 0;
  std::vector<std::vector<QuestInfor>> quests;
  std::vector<ManagerCharacter> roster;
  AdSwitches adSwitches;
  engine::SavedStore& store() const { return *store_; }  // built with a store
  bool hasQuestPanel() const { return questPanel_; }

 private:
  friend class Town;
  friend class TownTest;
  engine::SavedStore* store_ = nullptr;
  uint32_t seed_ = 7;
  float step_ = 0.1f;
  engine::RecordingAnalytics* analytics_ = nullptr;
  bool manualClock_ = false;
  int64_t now_ = 0;
  bool tutorialDone_ = true;
  std::string money_;
  int slots_ = 3;
  bool labels_ = false;
  bool buildingPanels_ = false;
  int cities_ = 1;
  bool fireStation_ = false;
  bool bankTrucks_ = false;
  engine::Vec2 badgeSlot_{};
  bool rig_ = false;
  engine::Vec3 rigAt_{};
  bool topCamera_ = false;
  bool questPanel_ = false;
  bool staffPanels_ = false;
  bool lastBuildingInSecondCity_ = false;
  bool hud_ = false;
  bool ads_ = false;
  bool firstFrame_ = false;
  std::vector<std::function<void(Town&)>> before_;
};

// A bank truck and its label in one city.
struct BankTruckParts {
  LevelMap* city = nullptr;
  Graph* graph = nullptr;
  std::vector<Node*> nodes;
  BankTruckManager* truck = nullptr;
  TitleBankTruck* label = nullptr;
};

class Town {
 public:
  explicit Town(const TownBuilder& plan);
  Town(const Town&) = delete;
  Town& operator=(const Town&) = delete;

  engine::MemoryStore ownStore;
  engine::SavedStore& store;  // the builder's, or the town's own
  engine::RecordingAnalytics ownAnalytics;
  engine::RecordingAnalytics& analytics;  // the town's own, or the builder's recorder
  engine::World world;
  engine::ManualClock* clock = nullptr;  // with ManualClock()
  GameManager* gm = nullptr;
  engine::Object* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Object* templates = nullptr;
  engine::Object* firemanTemplate = nullptr;
  engine::Camera* camera = nullptr;   // the top camera, or the HUD rig's view
  CameraManager* rig = nullptr;
  LevelMap* city = nullptr;           // city 0
  std::vector<LevelMap*> cities;
  std::vector<BuildingManager*> buildings;
  BoxConfirmFire* confirm = nullptr;
  BoxBuildingUpgrade* upgrade = nullptr;
  // Fire station.
  Graph* graph = nullptr;
  std::vector<Node*> nodes;  // Node1, NodeEnd, then one per building
  FireCarManager* truck = nullptr;
  engine::Object* firemen = nullptr;  // containFireman
  // Bank trucks, one per city.
  std::vector<BankTruckParts> bankTrucks;
  // Quest panel and city flow.
  engine::Object* questRows = nullptr;  // child 0 is the row template
  engine::Object* rewardCards = nullptr;  // child 0 is the card template
  engine::Object* sign = nullptr;
  engine::Object* lockAll = nullptr;
  engine::Object* nextLevel = nullptr;
  engine::Object* containBadge = nullptr;
  engine::Object* globalMapObject = nullptr;
  BoxGlobalMap* globalMap = nullptr;
  // Staff panels.
  BoxManagerList* managerList = nullptr;
  BoxConfirmManager* managerQuestion = nullptr;
  BoxManagerUpgrade* managerCard = nullptr;
  BoxFiremanUpgrade* crew = nullptr;
  engine::Object* managerRows = nullptr;
  // Wallet HUD and ads.
  Hud hud;
  AdController* ads = nullptr;
  BoxConfirmWatchAd* adBox = nullptr;
  engine::Image* adIcon = nullptr;
  engine::Text* adTextReward = nullptr;
  engine::Text* adTextDetail = nullptr;

  BuildingManager& b(int i) { return *buildings.at(i); }
  TitleBuilding& label(int i) { return *buildings.at(i)->myTitle; }
  LevelMap& City(int i) { return *gm->listLevelMap.at(i)->GetComponent<LevelMap>(); }
  BankTruckParts& c(int i = 0) { return bankTrucks.at(i); }
  ManagerCharacter& m(int i) { return gm->listManager.at(i); }
  Node* node(const std::string& name) const;
  std::vector<FireCarManager*>& trucks() { return city->listFireCar; }
  std::vector<FireManManager*> Firemen() const { return firemen->GetComponentsInChildren<FireManManager>(true); }

  void Frame() { Frame(step_); }
  void Frame(float dt) { world.Frame(dt); }
  // Whole frames of dt covering `seconds`.
  void Run(float seconds) { Run(seconds, step_); }
  void Run(float seconds, float dt);
  // Frames of dt; the manual clock moves with them in whole seconds.
  void Frames(int count, float dt);

  // A fireman made from the template at building i, sent to a slot the way a truck does it,
  // not yet spraying.
  FireManManager* Unload(int i);
  // The fireman reaches his slot and sprays: the building's side of an arrival.
  void Arrive(FireManManager& fireman, int units = 1, bool paid = true);
  // Sets building i on fire the way the label's confirmed fire button ends: the wallet update
  // that follows re-evaluates the call button.
  void Burn(int i);
  void Call();
  const std::string& Message() const { return gm->textMessageFirecar->text; }
  // A running income timer paying `profit` a cycle that never ends during a test.
  void Earn(const std::string& profit);
  // A record of one building, as the building code appends it while loading.
  RunTimeProfit& AddRecord(std::string profit, float totalTime, bool isAuto, bool isRun,
                           engine::Object* mesh = nullptr);

  // The quest rows on show, top first, and their quest indices; the last reward card shown.
  std::vector<QuestShow*> QuestRows() const;
  std::vector<int> ShownQuests() const;
  CardReward* ShownCard() const;
  // The manager rows made by the last filling, in child order (template and dying skipped).
  std::vector<ItemManager*> ManagerRows() const;
  // Opens the manager list from the building panel of building i, as its add-manager button.
  void OpenListFor(int i);

  int Count(const std::string& event) const { return analytics.Count(event); }
  const engine::RecordingAnalytics::Event& LastEvent() const { return analytics.events().back(); }
  std::vector<std::string> EventValues(const std::string& name, const std::string& key) const;
  std::vector<std::string> Sounds() const { return world.audio().ClipsPlayed(); }
  bool Played(const std::string& clip) const { return CountSound(clip) > 0; }
  int CountSound(const std::string& clip) const;

 private:
  friend class TownBuilder;
  void Build(const TownBuilder& plan);
  void BuildHud();
  void BuildCity(const TownBuilder& plan, int index);
  void BuildFireStation(const TownBuilder& plan, engine::Object* cityObject);
  void BuildBankTruck(engine::Object* cityObject, int index);
  void BuildBuilding(const TownBuilder& plan, engine::Object* cityObject, int index);
  void BuildQuestPanel();
  void BuildStaffPanels();
  void BuildAdOffer();
  engine::Object* Child(engine::Object* parent, const std::string& name, bool active = true);
  engine::Text* TextUnder(engine::Object* parent, const std::string& name);
  engine::Image* ImageUnder(engine::Object* parent, const std::string& name, bool active = true);

  float step_;
  double elapsed_ = 0;
};

// A named child object, active or not.
engine::Object* Child(engine::World& world, engine::Object* parent, const std::string& name, bool active = true);
// Lit stars of a row of five; with holders each star's lit picture is its child 0.
int LitStars(const std::vector<engine::Object*>& stars, bool holders);

// A pedestrian route.
struct RouteOptions {
  std::vector<engine::Vec3> points = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}};
  std::vector<engine::Vec2> times;  // per waypoint; default 1 s each
  bool pathReverse = true;
  bool runOneTime = false;
  int currentPoint = 0;
  float speed = 2;
};
// A pedestrian `name` with waypoints W0, W1, ... (stand animation "StandN" at WN), a figure
// with an animator, and the Templates' vanish effect (made if the world has none).
PeopleManager* AddWalker(engine::World& world, engine::Object* parent, const std::string& name,
                         const RouteOptions& route = {});

// A quest of city 0's buildings.
QuestInfor Quest(TypeQuest type, int idSpecial, int64_t target = 100);
// A quest with a name, progress and reward; the rest as the record's defaults.
QuestInfor Q(TypeQuest type, int64_t target, int64_t current = 0, TypeReward reward = TypeReward::Gold,
             int valueReward = 10, int indexReward = 0);
// A roster entry with the given income per level, level and stars.
ManagerCharacter Manager(const std::string& income, int level, int star, const std::string& head);
// A roster entry: income and upgrade price per level, level, stars, owned or not.
ManagerCharacter Entry(int id, const std::string& income, const std::string& upgrade, int level, int star,
                       bool unlocked, ClassManager classType = ClassManager::Normal);
// A save whose first building burns with its whole crew counted but no fireman's slot kept:
// a town built on it puts the fire out five seconds in.
void SaveBurningWithWholeCrew(engine::SavedStore& store);

inline constexpr int64_t kStartClock = 1'700'000'000;

// The towns most tests play in.
// Two shops with three fireman slots each, their labels and the two building panels, under a
// camera looking straight down; frames of 0.1 s.
TownBuilder ShopStreet(engine::SavedStore& store);
// The fire station's street: city 0's road network with its truck and the call button,
// buildings beside the nodes, 10000 to spend, frames of 0.02 s.
TownBuilder FireStreet(engine::SavedStore& store);
// The shop street with three shops, the staff panels, and its first frame run.
TownBuilder StaffStreet(engine::SavedStore& store);
// The shop street grown into a row of cities (two unless Quests() says), each with its
// quests, the quest panel and the city flow's parts, a camera rig, and its first frame run.
TownBuilder CityStreet(engine::SavedStore& store);
// No city: the wallet and tutorial HUD on a fresh tutorial, seed 1, the clock standing at
// kStartClock until frames move it, events into `recorder`.
TownBuilder HudOnly(engine::SavedStore& store, engine::RecordingAnalytics& recorder);
// The HUD with the ad controller, the watch-ad offer panel and one city to load (the
// interstitial comes with every city load).
TownBuilder AdsHud(engine::SavedStore& store, engine::RecordingAnalytics& recorder);
// Bank trucks on a road in each city, the badge slot and the watch-ad panel, on a store of
// the town's own; nothing earns until a test adds income with Earn(); frames of 0.02 s.
TownBuilder BankStreet(int cities = 1);


// A town launched on one save as often as a test likes: `plan` says what each launch builds
// (set it up in the fixture's constructor, change it between launches). The save, the
// analytics recorder given to the plan and `now` outlive the towns.
class TownTest : public ::testing::Test {
 public:
  TownTest();
  ~TownTest() override;

  engine::MemoryStore memory;
  engine::SavedStore& store() { return plan.store(); }
  void UseStore(engine::SavedStore* s) { plan.Store(s != nullptr ? *s : memory); }
  engine::RecordingAnalytics analytics;
  int64_t now = kStartClock;
  engine::LocalAdNetwork network{{.loadSeconds = 0, .rewardedSeconds = 10, .interstitialSeconds = 3}};
  TownBuilder plan{memory};
  // Built last in each launch, with the test's pointers already set.
  std::function<void(engine::World&, GameManager&)> extraScene = [](engine::World&, GameManager&) {};

  std::unique_ptr<Town> town;
  // The launched town's parts.
  engine::World* world = nullptr;
  engine::ManualClock* clock = nullptr;
  GameManager* gm = nullptr;
  Hud ui;
  LevelMap* city = nullptr;
  AdController* ads = nullptr;
  BoxConfirmWatchAd* box = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* textReward = nullptr;
  engine::Text* textDetail = nullptr;
  CameraManager* rig = nullptr;

  // A first launch. With a quest panel the save first takes the plan's quest progress.
  void Launch();
  // Quit (the game saves) and launch again on the same save.
  void Restart();
  // A normal quit: the game saves, then whatever is pending reaches the disk.
  void Quit();
  // The process dies: no quit, no flush.
  void CrashWorld() { Drop(); }
  // Launch, attach the local ad network, and the two first frames (the controller's first
  // loads resolve on the frame after).
  void Start();

  // Runs frames of dt seconds; the wall clock moves with them.
  void Frames(int count, float dt = 1.0f / 60);
  void Seconds(float seconds, float dt = 0.25f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }
  void Run(float seconds) { town->Run(seconds); }

  RunTimeProfit& AddRecord(std::string profit, float totalTime, bool isAuto, bool isRun,
                           engine::Object* mesh = nullptr) {
    return town->AddRecord(std::move(profit), totalTime, isAuto, isRun, mesh);
  }
  std::vector<std::string> Sounds() const { return town->Sounds(); }
  int CountSound(const std::string& clip) const { return town->CountSound(clip); }
  bool Played(const std::string& clip) const { return town->Played(clip); }
  std::vector<std::string> EventValues(const std::string& name, const std::string& key) const {
    return town->EventValues(name, key);
  }
  int Count(const std::string& event) const { return town->Count(event); }
  const engine::RecordingAnalytics::Event& LastEvent() const { return town->LastEvent(); }
  engine::RewardBasedVideoAd& video() { return network.rewardBasedVideo(); }
  bool Showing() const { return network.overlay().showing; }
  // Confirms the offer on show and watches the video to its end, then closes it.
  void WatchToTheEnd();

 private:
  void Build();
  void Drop();
};

// The core suite's fixture: the wallet and tutorial HUD launched on one save.
struct CoreTest : TownTest {
  CoreTest() { plan = HudOnly(memory, analytics); }
};

// The ads suite's fixture: the HUD with the ads, on the local ad network whose loads resolve
// at the next frame, so a test drives every ad path frame by frame.
struct AdsTest : TownTest {
  AdsTest() { plan = AdsHud(memory, analytics); }
};

}  // namespace testtown
