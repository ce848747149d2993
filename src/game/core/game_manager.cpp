// GameManager's life cycle: registration and loading at creation, the first-frame set-up,
// the frame loop, pause, resume and quit.
#include "game/core/game_manager.h"
#include "game/core/quest.h"
#include "game/core/reports.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/core/city.h"
#include "game/core/camera_manager.h"
#include "game/core/events.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"

namespace game {

// Registers one GameManager as the game of its world, loads its saved state, and drives the first
// frame, the frame loop, pause and quit. Awake claims the world's slot, subscribes the listeners
// and loads; Start and the later callbacks act only if Of(world()) still gives this object. At
// awake, start, update, pause and quit, a function set in steps takes the place of core's own
// sequence rather than adding to it. StartTimers sets isStartGame, which the pause handler waits
// for. LeaveInstance undoes the registration from both OnDestroy and the destructor.
GameManager* GameManager::instane = nullptr;

namespace {
// The world's own instance slot (engine::World::Extension).
struct WorldGame {
  // A plain pointer without ownership: TakeInstance fills it and LeaveInstance empties it, so it
  // must not outlive the component it names.
  GameManager* game = nullptr;
};
}  // namespace

// Accepts a null world and then gives nullptr. The result is also nullptr before a GameManager of
// that world has woken and after it has left, so callers need to check it.
GameManager* GameManager::Of(engine::World* world) {
  return world != nullptr ? world->Extension<WorldGame>().game : nullptr;
}

GameManager::GameManager() {
  // Buttons in the content and delayed calls reach these by name; the names of the folders
  // above core are registered by the game's top when it makes the component.
  RegisterCall("ButRemoveAd", &GameManager::ButRemoveAd);
  // The strings are what content and delayed calls look up, so renaming a method leaves its string
  // as it is; changing a string cuts off whatever still uses the old one.
  RegisterCall("ButMusicChange", &GameManager::ButMusicChange);
  RegisterCall("ButSoundChange", &GameManager::ButSoundChange);
  RegisterCall("ButVibrationChange", &GameManager::ButVibrationChange);
  RegisterCall("ResetSaveData", &GameManager::ResetSaveData);
  // This name and the next are also passed to Invoke and InvokeRepeating in StartTimers; the
  // spelling there has to match the one here.
  RegisterCall("SendTimePlay", &GameManager::SendTimePlay);
  RegisterCall("UpdateTextIncome", &GameManager::UpdateTextIncome);
  RegisterCall("ButTutorialStep1", &GameManager::ButTutorialStep1);
  RegisterCall("ButTutorialStep2", &GameManager::ButTutorialStep2);
  RegisterCall("ButTutorialStep3", &GameManager::ButTutorialStep3);
  RegisterCall("ButTutorialStep4", &GameManager::ButTutorialStep4);
  RegisterCall("ButTutorialStep5", &GameManager::ButTutorialStep5);
  RegisterCall("ButTutorialStep6", &GameManager::ButTutorialStep6);
  RegisterCall("ButTutorialStep7", &GameManager::ButTutorialStep7);
  RegisterCall("ButTutorialStep8", &GameManager::ButTutorialStep8);
  RegisterCall("ButTutorialStep9", &GameManager::ButTutorialStep9);
  RegisterCall("ButTutorialStep10", &GameManager::ButTutorialStep10);
  RegisterCall("ButTutorialStep11", &GameManager::ButTutorialStep11);
  RegisterCall("ButTutorialStep12", &GameManager::ButTutorialStep12);
  RegisterCall("ButTutorialStep13", &GameManager::ButTutorialStep13);
  RegisterCall("ButTutorialStep14", &GameManager::ButTutorialStep14);
  RegisterCall("ButTutorialStep15", &GameManager::ButTutorialStep15);
  RegisterCall("ButTutorialStep16", &GameManager::ButTutorialStep16);
  RegisterCall("ButTutorialStep17", &GameManager::ButTutorialStep17);
  RegisterCall("ButTutorialStep18", &GameManager::ButTutorialStep18);
  RegisterCall("ButTutorialStep19", &GameManager::ButTutorialStep19);
  RegisterCameraCalls();
}

GameManager::~GameManager() { LeaveInstance(); }

// Runs twice in an ordinary destruction, from OnDestroy and then from the destructor. That is
// harmless because each pointer is cleared only while it still names this object; the second pass
// finds nothing to clear.
void GameManager::LeaveInstance() {
  // With two worlds in one process instane names the GameManager that woke last, so an older one
  // going away has to leave it alone.
  if (instane == this) instane = nullptr;
  // The world is reached through the owning object, so object() is tested first; a component
  // without an object has no slot to clear.
  if (engine::World* w = object() != nullptr ? world() : nullptr) {
    GameManager*& slot = w->Extension<WorldGame>().game;
    if (slot == this) slot = nullptr;
  }
}

// Both accessors go through the world at each call, so they need a component that is attached to
// an object; the constructor is too early for them.
engine::SavedStore& GameManager::store() const { return world()->store(); }
engine::Analytics& GameManager::analytics() const { return world()->analytics(); }

// ---- creation ----------------------------------------------------------------------------

void GameManager::Awake() {
  // A refused copy stops before it subscribes or loads anything. It may stay in the scene, where
  // Start, Update, pause and quit skip it because Of(world()) names the other one.
  if (!TakeInstance()) return;
  // This world's channels; quests first: a fact is counted before the tutorial moves on from it.
  ListenForQuests(*this);
  ListenForTutorial(*this);
  ListenForReports(*this);
  // steps has to be set before Awake runs. An installed awake step replaces the three loading
  // calls below, so it must make them itself; the instance and the listeners are already in place
  // when it starts.
  if (steps != nullptr && steps->awake != nullptr) {
    steps->awake(*this);
    return;
  }
  // Made without the game's top (no folder above core): core's own part of the start-up.
  LoadSettings();
  LoadData();
  ReadCurrentCityIndex();
}

// Calling it again on the holder succeeds and changes nothing for the world; only a different
// GameManager in the same world is turned away.
bool GameManager::TakeInstance() {
  GameManager*& slot = world()->Extension<WorldGame>().game;
  if (slot != nullptr && slot != this) {
    // A second copy would load every building again into the first one's timers.
    engine::Log::Error("a second GameManager in the scene ('" + object()->Path() +
                       "') is ignored");
    return false;
  }
  slot = this;
  // Overwritten without a check, unlike the slot: the slot is per world, while this one is shared
  // by the whole process and follows the latest to wake.
  instane = this;
  return true;
}

void GameManager::LoadSettings() {
  RestoreCameraZoom();
  // The field's present value, a default or one set by the scene, is passed along with each key,
  // so these reads belong after the scene's fields are filled in.
  volumeMusic = ReadFlag(store(), kKeyVolumeMusic, volumeMusic);
  volumeSound = ReadFlag(store(), kKeyVolumeSound, volumeSound);
  vibrationOn = ReadFlag(store(), kKeyVibration, vibrationOn);
  // Applied only after the switches are read, so that music and sound start from the loaded
  // values.
  UpdateMusic();
  UpdateSound();
}

void GameManager::ReadCurrentCityIndex() {
  // An empty list would make the upper bound below -1, a range that holds no index. The number is
  // then read unchecked, and GetCurrentCity answers nullptr for it.
  if (listLevelMap.empty())
    indexLevelMap = store().GetInt(kKeyIndexLevelMap, indexLevelMap);
  else
    indexLevelMap = ReadIntInRange(store(), kKeyIndexLevelMap, indexLevelMap, 0,
                                   static_cast<int>(listLevelMap.size()) - 1);
}

// Turns the saved zoom amount into a slider position and a camera size. With minMaxViewCam (20,
// 30) maxZoom is 10: a saved 4 puts the slider at 0.4 and the orthographic size at 24, while a
// saved 12 is out of range and becomes 0, giving size 20.
void GameManager::RestoreCameraZoom() {
  maxZoom = minMaxViewCam.y - minMaxViewCam.x;
  valueRun = store().GetFloat(kKeyValueZoomCamera, 0);
  // The finite test is needed for NaN, which is neither below 0 nor above maxZoom and would pass
  // both comparisons.
  if (!std::isfinite(valueRun) || valueRun < 0 || valueRun > maxZoom) {
    engine::Log::Warning("saved value '" + std::string(kKeyValueZoomCamera) + "' = " +
                         std::to_string(valueRun) + " is outside the zoom range; using 0");
    valueRun = 0;
  }
  // Set without notifying, so restoring the zoom does not count as the player moving the slider.
  // The maxZoom test avoids dividing by zero when both view limits are equal.
  if (sliderZoom != nullptr) sliderZoom->SetValueWithoutNotify(maxZoom > 0 ? valueRun / maxZoom : 0);
  if (engine::Camera* camera = GameCamera()) camera->orthographicSize = valueRun + minMaxViewCam.x;
}

// The camera on the camera object; the main camera when the scene links none. At creation
// the camera may not have claimed the main slot yet, so the link comes first.
engine::Camera* GameManager::GameCamera() const {
  if (myCamera != nullptr && myCamera->object() != nullptr)
    if (engine::Camera* camera = myCamera->object()->GetComponentInChildren<engine::Camera>(true)) return camera;
  // Also reached when the camera object is linked but holds no camera. The result can still be
  // null, which RestoreCameraZoom checks for.
  return world()->mainCamera();
}

// Gives nullptr for an index outside the list, an empty entry or an object without a City
// component. With an empty list no index passes.
City* GameManager::GetCurrentCity() const {
  if (indexLevelMap < 0 || indexLevelMap >= static_cast<int>(listLevelMap.size())) return nullptr;
  engine::Object* city = listLevelMap[indexLevelMap];
  return city != nullptr ? city->GetComponent<City>() : nullptr;
}

// ---- first frame and loop ----------------------------------------------------------------

void GameManager::Start() {
  if (Of(world()) != this) return;
  // An installed start step has to call StartTimers itself: without it isStartGame stays false and
  // every later pause or resume is ignored.
  if (steps != nullptr && steps->start != nullptr) {
    steps->start(*this);
    return;
  }
  SetUpScreen();
  // Replaces the stored leave time with the present, so anything that measures the time away has
  // to read the old value before this call.
  SaveLeaveTime();
  StartTimers();
}

// Vertical sync, 60 frames a second, and a reduced resolution on large screens.
void GameManager::SetUpScreen() {
  // Both sides must exceed 720 for the reduction. At imageQuality 0.6 a 1920 x 1080 screen becomes
  // 1152 x 648, about 36% of the pixels, while 1280 x 720 keeps its size because its height is not
  // above 720.
  engine::Screen& screen = world()->screen();
  screen.vSyncCount = 1;
  screen.targetFrameRate = 60;
  // Large screens render at a reduced resolution to save the battery.
  if (screen.width > 720 && screen.height > 720)
    screen.SetResolution(engine::RoundToInt(imageQuality * static_cast<float>(screen.width)),
                         engine::RoundToInt(imageQuality * static_cast<float>(screen.height)), true);
}

// The end of the first frame: the tutorial check, the income text now and every 15 seconds,
// and the first time-played report a minute later.
void GameManager::StartTimers() {
  // From here on OnApplicationPause does its work; before this point the loading and first-frame
  // steps may be incomplete, and a pause is ignored.
  isStartGame = true;
  CheckTutorials();
  UpdateTextIncome();
  // The first repeat comes only after 15 seconds, which is why the direct call above fills the
  // text at once.
  InvokeRepeating("UpdateTextIncome", 15, 15);
  // Read before the report is scheduled, so the count goes on from the stored lifetime minutes
  // instead of from 0.
  timePlayGame = ReadIntInRange(store(), kKeyTimePlayGame, 0, 0, INT32_MAX);
  Invoke("SendTimePlay", 60);
}

void GameManager::Update() {
  // isSaveDeleted stops the whole loop after ResetSaveData, including an installed update step.
  if (Of(world()) != this || isSaveDeleted) return;
  if (steps != nullptr && steps->update != nullptr) {
    // The installed step runs instead of the three calls below, so it has to include them or
    // income and camera input stop.
    steps->update(*this);
    return;
  }
  RunProfitBuildings();
  HandleCamera();
  GetIncomePerMin();
}

void GameManager::OnApplicationPause(bool paused) {
  // Pausing and resuming both renew the leave time; coming back first offers what the
  // automatic buildings earned while the game was in the background, as a launch does.
  if (Of(world()) != this || !isStartGame) return;
  // The paused flag matters only to the installed step; core's own branch renews the leave time in
  // either direction.
  if (steps != nullptr && steps->pause != nullptr)
    steps->pause(*this, paused);
  else
    SaveLeaveTime();
}

void GameManager::OnApplicationQuit() {
  if (Of(world()) != this) return;
  // Only one branch runs, so an installed quit step is responsible for saving the leave time
  // itself.
  if (steps != nullptr && steps->quit != nullptr)
    steps->quit(*this);
  else
    SaveLeaveTime();
}

void GameManager::OnDestroy() { LeaveInstance(); }

// ---- the watch-ad offers --------------------------------------------------------------

void GameManager::OpenWatchAdOffer(int code, const std::string& valueReward) {
  // Stored before the fact goes out: Emit runs its listeners before it returns, and they may read
  // typeReward at once.
  typeReward = code;
  Emit(*world(), WatchAdOfferOpened{code, valueReward});
}

// ---- the crew's formulas, read by trucks, firemen and buildings ------------------------

float GameManager::GetSpeedMoveFireman() const {
  // A third of the crew level, capped at 5: level 1 gives about 0.33, level 6 gives 2, and from
  // level 15 on further levels add no speed. Dividing as floats keeps levels 1 and 2 from giving
  // 0.
  return std::min(static_cast<float>(levelFireman) / 3.0f, 5.0f);
}

// Half the crew level with no cap, so it keeps growing where the moving speed has stopped: level
// 15 gives 7.5 and level 20 gives 10.
float GameManager::GetSpeedFightFireman() const { return static_cast<float>(levelFireman) * 0.5f; }

// ---- designer fields ---------------------------------------------------------------------

void GameManager::Reflect(engine::Reflector& r) {
  // Each string is the name the scene uses for the field. A member can be renamed freely in code,
  // but its string has to stay, or the values set in the scene no longer reach it.
  r.Field("listLevelMap", listLevelMap);
  r.Field("listLevelTitle", listLevelTitle);
  // The value set here counts only until ReadCurrentCityIndex, which passes it along as the
  // starting value and then overwrites it.
  r.Field("indexLevelMap", indexLevelMap);
  r.Field("listShowNewMap", listShowNewMap);
  r.Field("iconBadge", iconBadge);

  r.Field("butRemoveAd", butRemoveAd);
  r.Field("imageQuality", imageQuality);
  // Balances and prices are number strings, registered with Money rather than Field; an empty
  // string is not accepted for them.
  r.Money("totalMoney", totalMoney);
  r.Money("totalGold", totalGold);
  r.Money("totalDiamond", totalDiamond);
  r.Field("totalWheel", totalWheel);
  r.Field("textTotalMoney", textTotalMoney);
  r.Field("textTotalGold", textTotalGold);
  r.Field("textTotalDiamond", textTotalDiamond);
  r.Field("textTotalWheel", textTotalWheel);
  r.Field("signAdsSpin", signAdsSpin);
  // Empty counts as zero here, which a money field would refuse.
  r.Field("moneyOffset", moneyOffset);
  r.Field("usingBoost", usingBoost);
  r.Field("usingRemoveAd", usingRemoveAd);

  r.Field("myAudioBackground", myAudioBackground);
  r.Field("myAudioOneShot", myAudioOneShot);
  r.Field("clipMusic", clipMusic);
  r.Field("clipSpinWheel", clipSpinWheel);
  r.Field("clipBuildingCheck", clipBuildingCheck);
  r.Field("clipBuildingFinish", clipBuildingFinish);
  r.Field("clipButtonTap", clipButtonTap);
  r.Field("clipCallFirecar", clipCallFirecar);
  r.Field("clipCloseBox", clipCloseBox);
  r.Field("clipGetCash", clipGetCash);
  r.Field("clipGetComeBack", clipGetComeBack);
  r.Field("clipGetReward", clipGetReward);
  r.Field("clipNewStreet", clipNewStreet);
  r.Field("clipNextGuide", clipNextGuide);
  r.Field("clipOpenLootBox", clipOpenLootBox);
  r.Field("clipRewardWheel", clipRewardWheel);
  r.Field("clipStartSpin", clipStartSpin);
  r.Field("clipUpgradeBuilding", clipUpgradeBuilding);
  r.Field("clipUpgradeFireman", clipUpgradeFireman);
  r.Field("clipUpgradeManager", clipUpgradeManager);
  r.Field("clipUpgradeStar", clipUpgradeStar);
  r.Field("clipUseManager", clipUseManager);
  r.Field("clipXIncome", clipXIncome);
  r.Field("musicOn", musicOn);
  r.Field("musicOff", musicOff);
  r.Field("soundOn", soundOn);
  r.Field("soundOff", soundOff);
  r.Field("imageMusic", imageMusic);
  r.Field("imageSound", imageSound);
  r.Field("volumeMusic", volumeMusic);
  r.Field("volumeSound", volumeSound);
  r.Field("vibrationOn", vibrationOn);
  r.Field("timeVibrateCollect", timeVibrateCollect);
  r.Field("timeVibrateFireOut", timeVibrateFireOut);
  r.Field("timeVibrateReward", timeVibrateReward);

  r.Field("listRunProfit", listRunProfit);
  r.Field("textIncomeMoney", textIncomeMoney);
  r.Field("effectEarnMoney", effectEarnMoney);
  r.Field("speedUp", speedUp);
  r.Field("speedUpUse", speedUpUse);

  r.Field("boxComeBack", boxComeBack);
  r.Field("textMoneyComeBack", textMoneyComeBack);
  r.Field("textTimeLeaved", textTimeLeaved);
  r.Field("textX2ComeBack", textX2ComeBack);
  r.Field("costX2ComeBack", costX2ComeBack);
  r.Field("butX2Diamond", butX2Diamond);
  r.Field("butX2WatchAd", butX2WatchAd);
  r.Field("cooldownXIncome", cooldownXIncome);
  r.Field("iconAdsXIncome", iconAdsXIncome);
  r.Field("textXIncome", textXIncome);
  r.Field("textTimeXIncome", textTimeXIncome);
  r.Field("isXIncome", isXIncome);
  r.Field("timeXIncome", timeXIncome);
  // The call button (FireDispatch)
  r.Field("butFireCar", butFireCar);
  r.Field("processFirecar", processFirecar);
  r.Field("messageFirecar", messageFirecar);
  r.Field("textMoneyFirecar", textMoneyFirecar);
  r.Field("textNameFirecar", textNameFirecar);
  r.Field("textMessageFirecar", textMessageFirecar);
  r.Money("moneyCallFirecar", moneyCallFirecar);
  r.Field("iconFireTruck", iconFireTruck);
  r.Field("iconGoldTruck", iconGoldTruck);
  r.Field("iconFirecar", iconFirecar);
  // The crew price (StaffRoster)
  r.Money("upgradeFireman", upgradeFireman);
  // The city flow and the quest panel (CityFlow)
  r.Field("textMap", textMap);
  r.Field("signNewMap", signNewMap);
  r.Field("panelLockAll", panelLockAll);
  r.Field("boxNextLevel", boxNextLevel);
  r.Field("preBadge", preBadge);
  r.Field("containBadge", containBadge);
  r.Field("containQuest", containQuest);
  r.Field("textProcessQuest", textProcessQuest);
  r.Field("imgProcessQuest", imgProcessQuest);
  r.Field("containQuestReward", containQuestReward);
  r.Field("maxGoldReward", maxGoldReward);
  r.Field("maxDiamondReward", maxDiamondReward);

  r.Field("limitXAxis", limitXAxis);
  r.Field("limitZAxis", limitZAxis);
  r.Field("myCamera", myCamera);
  r.Field("myCanvas", myCanvas);
  // x is the smallest orthographic size and y the largest. If y is not above x there is no zoom
  // range: RestoreCameraZoom then settles on amount 0 and size x.
  r.Field("minMaxViewCam", minMaxViewCam);
  r.Field("speedZoomTouch", speedZoomTouch);
  r.Field("sliderZoom", sliderZoom);
  r.Field("isPressCameraMove", isPressCameraMove);

  r.Field("tutorialStep", tutorialStep);
  r.Field("listButSide", listButSide);
  r.Field("listButSetting", listButSetting);
  r.Field("boxWelcome", boxWelcome);
  r.Field("boxCheckBuilding", boxCheckBuilding);
  r.Field("boxGetRewardA", boxGetRewardA);
  r.Field("boxCallFirecar", boxCallFirecar);
  r.Field("boxTapSpeedUp", boxTapSpeedUp);
  r.Field("boxGetRewardB", boxGetRewardB);
  r.Field("boxGetMoney", boxGetMoney);
  r.Field("boxBuildingInfo", boxBuildingInfo);
  r.Field("boxUseManager", boxUseManager);
  r.Field("boxFindManager", boxFindManager);
  r.Field("boxUpgradeManagerA", boxUpgradeManagerA);
  r.Field("boxUpgradeManagerB", boxUpgradeManagerB);
  r.Field("boxUpgradeManagerC", boxUpgradeManagerC);
  r.Field("boxUpgradeManagerD", boxUpgradeManagerD);
  r.Field("boxUpgradeBuildingA", boxUpgradeBuildingA);
  r.Field("boxUpgradeBuildingB", boxUpgradeBuildingB);
  r.Field("boxUpgradeFiremanA", boxUpgradeFiremanA);
  r.Field("boxUpgradeFiremanB", boxUpgradeFiremanB);
  r.Field("boxUpgradeFiremanC", boxUpgradeFiremanC);

  // The camera code finds the panels that stop it by field name, once per component, so renaming a
  // panel's string affects camera blocking as well as the scene.
  r.Field("boxManagerUpgrade", boxManagerUpgrade);
  r.Field("boxFiremanUpgrade", boxFiremanUpgrade);
  r.Field("boxManagerList", boxManagerList);
  r.Field("boxShopLootBox", boxShopLootBox);
  r.Field("boxSpinWheel", boxSpinWheel);
  r.Field("boxConfirmManager", boxConfirmManager);
  r.Field("boxGlobalMap", boxGlobalMap);

  r.Field("textLevelFireman", textLevelFireman);
  r.Field("levelFireman", levelFireman);
  r.Field("starFireman", starFireman);
  r.Field("listManager", listManager);
  r.Field("listCountry", listCountry);
  // OpenWatchAdOffer overwrites this with the code of the offer it opens, so a scene value lasts
  // only until the first offer.
  r.Field("typeReward", typeReward);
  r.Field("boxConfirmWatchAd", boxConfirmWatchAd);
  // The loot boxes' level and spin sizes (Rewards)
  r.Field("maxUpgradeReward", maxUpgradeReward);
  r.Field("maxWheelReward", maxWheelReward);

  // ---- buildings ----
  r.Field("listFiremanPre", listFiremanPre);
  r.Field("boxConfirmFire", boxConfirmFire);
  r.Field("boxBuildingUpgrade", boxBuildingUpgrade);
}

}  // namespace game
