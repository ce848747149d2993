#pragma once
// The one central component of the game scene and the face content binds: its reflected
// fields, its handler names and GameManager::instane keep the names the scene and the saves
// use. It loads the saved state when created and runs the game's per-frame loop, in the steps
// the game's top composes (GameSteps, game/game_sequence.cpp); its parts are services of their
// own, views on its fields made once per game and held by its world (core/held_service.h;
// reach one with X::Of(gm), the wallet with gm.wallet()):
//   Wallet        core/wallet.h         every spend and earn, the truck-fee escrow
//   FireDispatch  fire/fire_dispatch.h  the call button and the dispatch of trucks
//   CityFlow      cities/city_flow.h    showing and changing cities, the badge
//   Rewards       rewards/rewards.h     quest claims, the shop and wheel buttons, the
//                                       come-back panel, double income
//   StaffRoster   staff/staff_roster.h  the managers' and the crew's saved state and prices,
//                                       the staff buttons
// and facts several parts react to travel on the event channel (core/events.h).
//
// Its own methods are defined beside what they serve:
//   game_manager.cpp  life cycle: creation, first frame, frame loop, pause and quit
//   wallet.cpp        the wallet, flags, music and sound, the time-played report
//   income.cpp        the income timers, the income per minute, RoundNumber
//   tutorial.cpp      the tutorial steps and the facts they wait for
//   camera_input.cpp  the camera's touch and mouse input
//   buildings/building_manager.cpp  loading every city's buildings
//   fire/dispatch.cpp, cities/city_flow.cpp, rewards/*.cpp, staff/roster.cpp, staff/crew.cpp
//                     the names content binds and the start-up calls, handed to the services
//   cities/           the quest panel, the bank truck's reward
// Only the declarations live here, so those folders include core and never the reverse (the
// linker holds them to it: each folder is a library of its own); the city itself is read
// through core/city.h. Game code finds its game with GameManager::Of(world()).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "game/core/run_time_profit.h"
#include "game/core/wallet.h"
#include "game/core/manager.h"

namespace engine {
class AudioSource;
class Button;
class Camera;
class Canvas;
class Image;
class Object;
class SavedStore;
class Analytics;
class Slider;
class Text;
class World;
}  // namespace engine

namespace game {

// The watch-ad offers by the codes content and saves hold in GameManager::typeReward; the
// shared offer panel describes the one on show and AdController::RewardVideo grants it.
enum WatchAdOffer : int {
  kOfferFreeLootBox = 0,
  kOfferFreeGold = 1,
  kOfferFreeDiamond = 2,
  kOfferWheelSpin = 3,
  kOfferDoubleIncome = 4,    // double income for timeXIncome seconds
  kOfferDoubleComeBack = 5,  // the offline earnings doubled
  kOfferBankTruck = 6,
  kOfferGoldTruck = 7,
};

class BuildingManager;
class CameraManager;
class FireCarManager;
class City;
enum class BuildingState;

class GameManager;

// The start-up, first-frame and per-frame steps that run code of the folders above core. The
// game's top composes them (game/game_sequence.cpp) and installs them in every GameManager it
// makes; a GameManager made without them runs core's own steps only.
struct GameSteps {
  void (*awake)(GameManager&) = nullptr;
  void (*start)(GameManager&) = nullptr;
  void (*update)(GameManager&) = nullptr;
  void (*pause)(GameManager&, bool paused) = nullptr;  // after the first frame only
  void (*quit)(GameManager&) = nullptr;
};

class GameManager : public engine::Behaviour<GameManager> {
 public:
  // The Parts' single instance: the GameManager that woke last, cleared when it goes. Game
  // code does not read it; it finds the game of its own world with Of(world()).
  static GameManager* instane;
  // The GameManager of that world: the one that took the world's instance at Awake (nullptr
  // before, or in a world without one). Two worlds in one process each find their own.
  static GameManager* Of(engine::World* world);
  const GameSteps* steps = nullptr;  // set by the game's top when it makes the component

  GameManager();
  // A world freed without destruction calls (a restart, a test) must not leave the
  // registration pointing at freed memory.
  ~GameManager() override;

  // ---- cities ----
  std::vector<engine::Object*> listLevelMap;
  std::vector<engine::Object*> listLevelTitle;
  int indexLevelMap = 0;
  std::vector<int> listShowNewMap;
  engine::Image* iconBadge = nullptr;

  // ---- wallet ----
  engine::Button* butRemoveAd = nullptr;
  float imageQuality = 0.6f;
  std::string totalMoney = "10000";
  std::string totalGold = "0";
  std::string totalDiamond = "0";
  int totalWheel = 0;
  engine::Text* textTotalMoney = nullptr;
  engine::Text* textTotalGold = nullptr;
  engine::Text* textTotalDiamond = nullptr;
  engine::Text* textTotalWheel = nullptr;
  engine::Object* signAdsSpin = nullptr;
  // Truck fees paid whose firemen have not arrived yet; refunded at the next start.
  std::string moneyOffset;
  bool usingBoost = false;
  bool usingRemoveAd = false;

  // ---- sound ----
  engine::AudioSource* myAudioBackground = nullptr;
  engine::AudioSource* myAudioOneShot = nullptr;
  std::string clipMusic = "Music";
  std::string clipSpinWheel = "SpinWheel";
  std::string clipBuildingCheck = "BuildingCheck";
  std::string clipBuildingFinish = "BuildingFinish";
  std::string clipButtonTap = "ButtonTap";
  std::string clipCallFirecar = "CallFirecar";
  std::string clipCloseBox = "CloseBox";
  std::string clipGetCash = "GetCash";
  std::string clipGetComeBack = "GetComeBack";
  std::string clipGetReward = "GetReward";
  std::string clipNewStreet = "NewStreet";
  std::string clipNextGuide = "NextGuide";
  std::string clipOpenLootBox = "OpenLootBox";
  std::string clipRewardWheel = "RewardWheel";
  std::string clipStartSpin = "StartSpin";
  std::string clipUpgradeBuilding = "UpgradeBuilding";
  std::string clipUpgradeFireman = "UpgradeFireman";
  std::string clipUpgradeManager = "UpgradeManager";
  std::string clipUpgradeStar = "UpgradeStar";
  std::string clipUseManager = "UseManager";
  std::string clipXIncome = "XIncome";
  std::string musicOn = "MusicOn";  // switch icon sprites
  std::string musicOff = "MusicOff";
  std::string soundOn = "SoundOn";
  std::string soundOff = "SoundOff";
  engine::Image* imageMusic = nullptr;
  engine::Image* imageSound = nullptr;
  int volumeMusic = 1;  // 1 on, 0 off
  int volumeSound = 1;
  // Vibration on a collect, a fire put out and a reward, where the device has a motor: 1 on,
  // 0 off; felt only while the sound effects are on too. Each pulse's length in ms.
  int vibrationOn = 1;
  int timeVibrateCollect = 15;
  int timeVibrateFireOut = 40;
  int timeVibrateReward = 30;

  // ---- income ----
  std::vector<RunTimeProfit> listRunProfit;  // every building of every city, in load order
  engine::Text* textIncomeMoney = nullptr;
  engine::Object* effectEarnMoney = nullptr;
  float speedUp = 5;
  float speedUpUse = 1;

  // ---- offline earnings and double income ----
  engine::Object* boxComeBack = nullptr;
  engine::Text* textMoneyComeBack = nullptr;
  engine::Text* textTimeLeaved = nullptr;
  engine::Text* textX2ComeBack = nullptr;
  int costX2ComeBack = 100;
  engine::Button* butX2Diamond = nullptr;
  engine::Button* butX2WatchAd = nullptr;
  engine::Image* cooldownXIncome = nullptr;
  engine::Object* iconAdsXIncome = nullptr;
  engine::Object* textXIncome = nullptr;
  // The caption under the x2 button: the offer's length ("30 MIN"), and while the double
  // income runs, the time it has left ("29:41").
  engine::Text* textTimeXIncome = nullptr;
  std::string captionXIncome;     // the content's caption, shown again when the boost ends
  int shownSecondsXIncome = -1;   // the time left last written, so a frame writes nothing new
  bool isXIncome = false;
  float timeXIncome = 30;

  // ---- camera ----
  engine::Vec2 limitXAxis;
  engine::Vec2 limitZAxis;
  CameraManager* myCamera = nullptr;
  engine::Canvas* myCanvas = nullptr;
  engine::Vec2 minMaxViewCam{20, 30};
  float speedZoomTouch = 1;
  engine::Slider* sliderZoom = nullptr;
  bool isPressCameraMove = false;

  // ---- tutorial ----
  int tutorialStep = 0;  // 0: none; 1..19: the step in progress
  engine::Object* listButSide = nullptr;
  engine::Object* listButSetting = nullptr;
  engine::Object* boxWelcome = nullptr;
  engine::Object* boxCheckBuilding = nullptr;
  engine::Object* boxGetRewardA = nullptr;
  engine::Object* boxCallFirecar = nullptr;
  engine::Object* boxTapSpeedUp = nullptr;
  engine::Object* boxGetRewardB = nullptr;
  engine::Object* boxGetMoney = nullptr;
  engine::Object* boxBuildingInfo = nullptr;
  engine::Object* boxUseManager = nullptr;
  engine::Object* boxFindManager = nullptr;
  engine::Object* boxUpgradeManagerA = nullptr;
  engine::Object* boxUpgradeManagerB = nullptr;
  engine::Object* boxUpgradeManagerC = nullptr;
  engine::Object* boxUpgradeManagerD = nullptr;
  engine::Object* boxUpgradeBuildingA = nullptr;
  engine::Object* boxUpgradeBuildingB = nullptr;
  engine::Object* boxUpgradeFiremanA = nullptr;
  engine::Object* boxUpgradeFiremanB = nullptr;
  engine::Object* boxUpgradeFiremanC = nullptr;

  // ---- panels of the staff, rewards and city code (with the others, they stop the camera) ----
  engine::Object* boxManagerUpgrade = nullptr;
  engine::Object* boxFiremanUpgrade = nullptr;
  engine::Object* boxManagerList = nullptr;
  engine::Object* boxShopLootBox = nullptr;
  engine::Object* boxSpinWheel = nullptr;
  engine::Object* boxConfirmManager = nullptr;
  engine::Object* boxGlobalMap = nullptr;

  // ---- fireman crew, managers, ads (used by the loading code) ----
  engine::Text* textLevelFireman = nullptr;
  int levelFireman = 1;
  int starFireman = 1;
  std::vector<ManagerCharacter> listManager;
  std::vector<CountryCharacter> listCountry;
  int typeReward = kOfferFreeLootBox;  // the watch-ad offer on show (WatchAdOffer)
  engine::Object* boxConfirmWatchAd = nullptr;

  // ---- rewards (rewards/rewards.h) ----
  // Level and spin sizes of the loot boxes (with maxGoldReward and maxDiamondReward of the
  // cities block); the shop, the wheel, quest claims and the come-back panel are the Rewards
  // service, which the names here hand to.
  int maxUpgradeReward = 20;
  int maxWheelReward = 10;
  void ButShopLootBox();

  // ---- buildings ----
  std::vector<engine::Object*> listFiremanPre;  // fireman templates
  engine::Object* boxConfirmFire = nullptr;
  engine::Object* boxBuildingUpgrade = nullptr;

  // ---- life cycle ----
  void Awake() override;  // registration and loading
  void Start() override;  // first-frame set-up
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // The start-up's steps, in the order the game's top runs them (game/game_sequence.cpp).
  bool TakeInstance();   // false, logged, when another GameManager holds the world's instance
  void LoadSettings();   // camera zoom, the music and sound switches
  void LoadData();
  void LoadManager();
  void LoadBuildings();
  void ReadCurrentCityIndex();
  void LoadLevelMap();
  // The first frame's steps around the offline earnings.
  void SetUpScreen();
  void StartTimers();
  City* GetCurrentCity() const;

  // ---- wallet ----
  // Every spend and earn goes through it (wallet.h); made once, held by the world.
  Wallet& wallet();
  // Store, flush and show a balance as it stands (the wallet's Commit).
  void UpdateMoney();
  void UpdateGold();
  void UpdateDiamond();
  void UpdateWheel();
  void SaveMoneyOffset();
  void SaveUseBoost();
  void SaveRemoveAd();
  void ButRemoveAd();
  void ButMusicChange();
  void UpdateMusic();
  void ButSoundChange();
  void UpdateSound();
  void PlayOneShot(const std::string& audioPlay);
  void ButVibrationChange();
  // A pulse of that many ms when vibration and the sound effects are both on.
  void Vibrate(int milliseconds);
  // "OldTime" = now, flushed: offline earnings count from the last pause, resume or quit.
  void SaveLeaveTime();
  void SendTimePlay();
  void ResetSaveData();

  // ---- income ----
  void RunProfitBuildings();
  float GetPercentRunProfit(int index) const;
  std::string GetTotalIncome() const;
  void UpdateTextIncome();
  void GetIncomePerMin();
  static int RoundNumber(int numberInput);

  // ---- offline earnings and double income (rewards/come_back.cpp, the Rewards service) ----
  void ShowBoxComeBack();
  void ButCloseBoxComeBack();
  void ButX2DiamondComeBack();
  void ButX2WatchAdComeBack();
  void RewardX2ComeBack();
  void ButXIncome();
  void RewardXIncome();
  void RunTimeXIncome();
  // The money earned while away (at most an hour), from the leave time.
  void ComputeOfflineEarnings();
  // On a resume: what the automatic buildings earned in the background, offered as at launch.
  void OfferOfflineEarningsOnResume();
  // The double income's time left, kept across a pause or a relaunch.
  void SaveTimeXIncome();
  void LoadTimeXIncome();

  // ---- camera ----
  void HandleCamera();
  // Moves the camera object there, at height 0, inside the city limits narrowed by the zoom.
  void SetLimitMove(engine::Vec3 position);
  void SliderZoomChange();
  void ButZoomIn();
  void ButZoomOut();
  void EventMouseDown();
  void EvenMouseDrag();
  void EvenMouseUp();
  void LeftMouseDrag();
  void ClickSpeedUp();  // starts or renews the one-second speed-up
  void ResetSpeedUp();
  void SetCameraFollow();
  // The canvas position, from the canvas centre, over a world point (floating labels).
  engine::Vec2 WorldToUI(engine::Vec3 worldPos) const;

  // ---- tutorial ----
  // Subscribes the steps that wait for a game fact (events.h). Idempotent.
  static void ListenForTutorial(GameManager& game);
  void CheckTutorials();
  void SendTutorial(const std::string& step);
  void ButTutorialStep1();
  void ButTutorialStep2();
  void ButTutorialStep3();
  void ButTutorialStep4();
  void ButTutorialStep5();
  void ButTutorialStep6();
  void ButTutorialStep7();
  void ButTutorialStep8();
  void ButTutorialStep9();
  void ButTutorialStep10();
  void ButTutorialStep11();
  void ButTutorialStep12();
  void ButTutorialStep13();
  void ButTutorialStep14();
  void ButTutorialStep15();
  void ButTutorialStep16();
  void ButTutorialStep17();
  void ButTutorialStep18();
  void ButTutorialStep19();
  // The guide box of step 1..19 (nullptr outside that range or when not set).
  engine::Object* TutorialBox(int step) const;

  // ---- used by other subsystems ----
  std::string GetManagerMoneyIncome(int levelInput, int indexManager) const;
  void UpdateButtonFirecarState();
  void UpdateQuest();
  // Sets the watch-ad offer code and asks for the shared offer panel (WatchAdOfferOpened).
  void OpenWatchAdOffer(int code, const std::string& valueReward);  // code: a WatchAdOffer

  // ---- staff (staff/staff_roster.h) ----
  // The crew price field and the names content binds and the rewards name; the roster itself
  // is the StaffRoster service, which these hand to (staff/roster.cpp, crew.cpp).
  std::string upgradeFireman = "1000";  // price of a crew level, per level
  void UpdateLevelManager(int indexManager);
  void UpdateUnlockManager(int indexManager);
  // Push a manager's new level into every building it runs, in every city.
  void UpdateIncomeBuilding(int idManager);
  void ButManagerList();
  void ButFiremanUpgrade();

  // ---- spin wheel (rewards/spin_wheel.cpp, the Rewards service) ----
  // The wheel's gold and diamond prizes scale with maxGoldReward / maxDiamondReward (cities
  // block). The wheel button: opens the wheel with a spin in hand, else offers one for an ad.
  void ButSpinWheel();

  // ---- run-time state: not designer fields, so not reflected; public so that tests and the
  // state dump can read it ----
  bool isStartGame = false;  // set at the end of the first frame; pause handling waits for it
  int timePlayGame = 0;      // minutes of play reported (lifetime)
  std::string moneyIncomePerMin = "0";
  bool runGetMoneyIncome = false;
  int indexIncome = 0;
  int timeLeaved = 0;  // seconds away, at most 3600
  std::string moneyComeBack = "0";
  float runTimeXIncome = 0;  // seconds of double income left
  float maxZoom = 0;
  float valueRun = 0;  // zoom amount; orthographic size = minMaxViewCam.x + valueRun
  float touchFirst = 0;
  bool isZooming = false;
  engine::Vec3 hit_position;
  engine::Vec3 current_position;
  engine::Vec3 camera_position;
  bool isPressCameraFirst = false;

  // ---- dispatch (fire/fire_dispatch.h) ----
  // The call button's fields and the names content binds; the dispatch itself is the
  // FireDispatch service, which these hand to (fire/dispatch.cpp).
  engine::Button* butFireCar = nullptr;
  engine::Image* processFirecar = nullptr;  // fill: 1 ready, 0 not ready; the spawn timer fills it
  engine::Object* messageFirecar = nullptr;  // shown when a not-ready button is pressed
  engine::Text* textMoneyFirecar = nullptr;
  engine::Text* textNameFirecar = nullptr;
  engine::Text* textMessageFirecar = nullptr;
  std::string moneyCallFirecar = "1000";
  std::string iconFireTruck = "IconFireTruck";  // sprites of the button icon
  std::string iconGoldTruck = "IconGoldTruck";
  engine::Image* iconFirecar = nullptr;
  bool isGoldTruck = false;     // a free call with a full crew is pending; not saved
  bool canCallFirecar = false;  // set only by FireDispatch::SetButCallState
  // The current city's truck list itself (LevelMap::listFireCar); the newest truck is last.
  std::vector<FireCarManager*>* myFireCar = nullptr;

  void ButCallFirecar();
  // Pays price (nothing for a pending gold truck) and sends the newest truck, as the call
  // button and the fire confirmation do; false, with nothing paid or sent, when the wallet
  // does not cover the price. The callers check first that a truck can leave.
  bool CallTruck(const std::string& price);
  void ButFireCar();
  bool CheckBuildingBurning() const;
  void ButGoldTruck();
  void RewardGoldTruck();
  float GetSpeedMoveFireman() const;
  float GetSpeedFightFireman() const;

  // ---- cities and quests (cities/) ----
  // The fields of the city flow (the CityFlow service, cities/city_flow.h), the quest panel
  // and quest rewards (claimed by the Rewards service, rewards/quest_reward.cpp), and the
  // names content binds (cities/city_flow.cpp and quest_panel.cpp).
  engine::Text* textMap = nullptr;          // the current city's name
  engine::Object* signNewMap = nullptr;     // a new city is available
  engine::Object* panelLockAll = nullptr;   // blocks input while the badge is awarded
  engine::Object* boxNextLevel = nullptr;   // the guide pointing to the next city
  engine::Object* preBadge = nullptr;       // badge template
  engine::Object* containBadge = nullptr;
  engine::Object* containQuest = nullptr;   // the quest rows; child 0 is the row template
  engine::Text* textProcessQuest = nullptr;  // claimed "/" total of the current city
  engine::Image* imgProcessQuest = nullptr;
  engine::Object* containQuestReward = nullptr;  // child 0 is the reward card template
  int maxGoldReward = 100;     // reference sizes of the gold and diamond card tiers
  int maxDiamondReward = 40;
  int currentProcessQuest = 0;  // claimed quests of the current city; not content
  int maxProcessQuest = 0;      // quests of the current city; not content

  void ButChangeLevelMap();
  void ShowBadgeLevel();
  void ShowGuideNextCity();
  void ShowQuest();
  void ButShowHideQuests();

  // ---- bank truck (cities/title_bank_truck.cpp) ----
  // The watched bank-truck ad: RewardMoney of the current city's bank-truck label.
  void RewardBankTruck();

 private:
  friend class Wallet;
  friend class CityFlow;  // the city flow places the camera and writes the store
  friend class StaffRoster;  // the roster writes the store
  friend class Rewards;      // the rewards read the leave time and write the store
  void LeaveInstance();
  engine::SavedStore& store() const;
  engine::Analytics& analytics() const;
  void AdvanceTutorial(int endingStep);
  void ShowEarnEffect(const RunTimeProfit& record, const std::string& paid);
  void AddCollectMoneyProgress(const std::string& profit);
  void RestoreCameraZoom();
  engine::Camera* GameCamera() const;
  engine::Object* CameraObject() const;
  void RegisterCameraCalls();
  bool IsCameraBlocked();
  void ApplyZoom();
  void SaveZoom();
  // Each time a city is shown: its stored camera place.
  void PlaceCameraInCity();
  // The addresses of the panel fields that stop the camera, found once by name. A copy of
  // the component finds its own: the addresses point into the object they were taken from.
  struct PanelFields {
    std::vector<engine::Object**> fields;
    bool found = false;
    PanelFields() = default;
    PanelFields(const PanelFields&) {}
    PanelFields& operator=(const PanelFields&) {
      fields.clear();
      found = false;
      return *this;
    }
  };
  PanelFields panelsThatStopTheCamera;

  bool isSaveDeleted = false;  // after ResetSaveData nothing more is written
};

}  // namespace game
