// The game's start-up and per-frame loop, composed once above every folder whose code they
// run, in the order the game has always run them; and the handler names of those folders that
// content binds on GameManager. core's GameManager runs these through the GameSteps installed
// here, so core itself calls nothing above it.
#include "game/game.h"

#include "engine/object.h"
#include "game/ads/box_confirm_watch_ad.h"
#include "game/cities/city_flow.h"
#include "game/core/game_manager.h"
#include "game/fire/fire_components.h"
#include "game/staff/staff_components.h"

namespace game {

namespace {

// At creation: the camera zoom and the music and sound switches, the wallet and flags, the
// manager roster (a building's income includes its manager's), each city's quests and then
// each building's saved state, the current city index, and that city shown.
void StartUp(GameManager& gm) {
  // The folders' listeners first: loading states facts too.
  ListenForDispatch(gm);
  ListenForStaffPanels(gm);
  ListenForQuestPanel(gm);
  ListenForWatchAdOffers(gm);
  gm.LoadSettings();
  gm.LoadData();
  gm.LoadManager();    // staff
  gm.LoadBuildings();  // buildings
  gm.ReadCurrentCityIndex();
  gm.LoadLevelMap();   // cities
}

// The first frame: screen settings, the offline earnings (rewards), the leave time, the
// come-back panel five seconds on when there is something to collect, the double income's
// time left (rewards), and the timers.
void FirstFrame(GameManager& gm) {
  gm.SetUpScreen();
  gm.ComputeOfflineEarnings();
  gm.SaveLeaveTime();
  if (gm.moneyComeBack != "0") gm.Invoke("ShowBoxComeBack", 5);
  gm.LoadTimeXIncome();
  gm.StartTimers();
}

// Each frame: every income timer, the camera, the double income's countdown (rewards), the
// income per minute.
void Frame(GameManager& gm) {
  gm.RunProfitBuildings();
  gm.HandleCamera();
  gm.RunTimeXIncome();
  gm.GetIncomePerMin();
}

// Pausing and resuming both renew the leave time; a pause keeps the double income's time
// left, and coming back first offers what the automatic buildings earned in the background.
void Pause(GameManager& gm, bool paused) {
  if (paused)
    gm.SaveTimeXIncome();
  else
    gm.OfferOfflineEarningsOnResume();
  gm.SaveLeaveTime();
}

void Quit(GameManager& gm) {
  gm.SaveTimeXIncome();
  gm.SaveLeaveTime();
}

const GameSteps kGameSteps{StartUp, FirstFrame, Frame, Pause, Quit};

// The names content binds and delayed calls reach on GameManager whose code lives above core.
void RegisterUpperCalls(GameManager& gm) {
  using G = GameManager;
  // fire: the call button and the gold truck
  gm.RegisterCall("ButCallFirecar", &G::ButCallFirecar);
  gm.RegisterCall("ButFireCar", &G::ButFireCar);
  gm.RegisterCall("ButGoldTruck", &G::ButGoldTruck);
  gm.RegisterCall("RewardGoldTruck", &G::RewardGoldTruck);
  gm.RegisterCall("UpdateButtonFirecarState", &G::UpdateButtonFirecarState);
  // staff
  gm.RegisterCall("ButManagerList", &G::ButManagerList);
  gm.RegisterCall("ButFiremanUpgrade", &G::ButFiremanUpgrade);
  // rewards: the shop, the wheel, the come-back panel, double income
  gm.RegisterCall("ButShopLootBox", &G::ButShopLootBox);
  gm.RegisterCall("ButSpinWheel", &G::ButSpinWheel);
  gm.RegisterCall("ShowBoxComeBack", &G::ShowBoxComeBack);
  gm.RegisterCall("ButCloseBoxComeBack", &G::ButCloseBoxComeBack);
  gm.RegisterCall("ButX2DiamondComeBack", &G::ButX2DiamondComeBack);
  gm.RegisterCall("ButX2WatchAdComeBack", &G::ButX2WatchAdComeBack);
  gm.RegisterCall("RewardX2ComeBack", &G::RewardX2ComeBack);
  gm.RegisterCall("ButXIncome", &G::ButXIncome);
  gm.RegisterCall("RewardXIncome", &G::RewardXIncome);
  // cities: moving between cities, the badge, the quest panel
  gm.RegisterCall("ButChangeLevelMap", &G::ButChangeLevelMap);
  gm.RegisterCall("ButShowHideQuests", &G::ButShowHideQuests);
  gm.RegisterCall("ShowBadgeLevel", &G::ShowBadgeLevel);
  gm.RegisterCall("ShowGuideNextCity", &G::ShowGuideNextCity);
  gm.RegisterCall("ShowQuest", &G::ShowQuest);
}

}  // namespace

std::unique_ptr<GameManager> MakeGameManager() {
  auto gm = std::make_unique<GameManager>();
  RegisterUpperCalls(*gm);
  gm->steps = &kGameSteps;
  return gm;
}

GameManager* AddGameManager(engine::Object& object) {
  return static_cast<GameManager*>(object.AddComponent(MakeGameManager()));
}

}  // namespace game
