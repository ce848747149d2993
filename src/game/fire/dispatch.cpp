// The fire-truck dispatch (fire_dispatch.h): the call button and its states, the dispatch to
// the nearest building that still lacks firemen, the crew sizes and the gold truck; then
// GameManager's names for them, which content binds.
#include <algorithm>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/held_service.h"
#include "game/ambience/ui_effects.h"
#include "game/bignum/string_math.h"
#include "game/buildings/building_manager.h"
#include "game/core/city.h"
#include "game/core/camera_manager.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/fire/fire_car_manager.h"
#include "game/fire/fire_dispatch.h"

namespace game {

FireDispatch& FireDispatch::Of(GameManager& game) { return HeldService<FireDispatch>(game); }

namespace {

constexpr const char* kNotReady = "The fire truck is not ready yet!";
constexpr const char* kNoMoney = "Not enough money!";
constexpr const char* kNoFire = "No fires need extinguishing!";

// The button's own caption while it cannot call: the reason in a word or two, so it never
// claims a dispatch that is not happening.
// With a fire still burning whose crew is all there, "No fires" would be a lie.
std::string NotReadyCaption(const std::string& message, const std::string& price, bool burning) {
  if (message == kNoMoney) return "Need " + price;
  if (message == kNoFire) return burning ? "Crews on it" : "No fires";
  return "Truck not ready";
}

bool AnyBurning(const City* city) {
  if (city == nullptr) return false;
  return std::any_of(city->levelBuildings.begin(), city->levelBuildings.end(), [](const BuildingManager* b) {
    return b != nullptr && b->buildState == BuildingState::burnt;
  });
}

bool NeedsFiremen(const BuildingManager* building) {
  return building != nullptr && building->buildState == BuildingState::burnt &&
         building->numberFiremanRegister < building->numberFireman;
}

// The building a call serves: the first building in need with the strictly shortest route
// from the start node of the city's scene truck. An unreachable building measures 0.
BuildingManager* NearestInNeed(const City& city) {
  BuildingManager* best = nullptr;
  float bestLength = 0;
  for (BuildingManager* building : city.levelBuildings) {
    if (!NeedsFiremen(building)) continue;
    const float length = city.levelCar != nullptr ? city.levelCar->GetDistanceNode(building) : 0.0f;
    if (best == nullptr || length < bestLength) {
      best = building;
      bestLength = length;
    }
  }
  return best;
}

// How long the call button's message stays up when its object has no clip to time it.
constexpr float kMessageSeconds = 2.0f;

// The message pops up on each press and goes by itself: its clip starts again, and its
// DisableMe hides it when the clip has played (the engine's clips carry no end events).
void ShowCallMessage(engine::Object* message) {
  if (message == nullptr) return;
  SetShown(message, true);
  float seconds = kMessageSeconds;
  if (auto* ani = message->GetComponent<engine::Animator>(); ani != nullptr && !ani->defaultClip.empty()) {
    ani->Play(ani->defaultClip);
    const float rate = ani->speed * ani->ClipSpeed(ani->defaultClip);
    if (rate > 0) seconds = ani->ClipLength(ani->defaultClip) / rate;
  }
  if (auto* hide = message->GetComponent<DisableMe>()) {
    hide->CancelInvoke("DisableMeNow");
    hide->Invoke("DisableMeNow", seconds);
  }
}

}  // namespace

void FireDispatch::UpdateButtonFirecarState() {
  const City* city = game_.GetCurrentCity();
  if (city != nullptr && city->runSpawnFirecar) {
    SetButCallState(false, kNotReady);
    return;
  }
  if (!game_.isGoldTruck && !game_.wallet().CanPay(Currency::Money, game_.moneyCallFirecar)) {
    SetButCallState(false, kNoMoney);
    return;
  }
  bool idleTruck = false;
  if (game_.myFireCar != nullptr)
    idleTruck = std::any_of(game_.myFireCar->begin(), game_.myFireCar->end(),
                            [](const FireCarManager* car) { return car != nullptr && car->stateCar == kTruckIdle; });
  if (idleTruck && CheckBuildingBurning())
    SetButCallState(true, "");
  else if (idleTruck)
    SetButCallState(false, kNoFire);
  else
    SetButCallState(false, kNotReady);
}

void FireDispatch::SetButCallState(bool stateInput, const std::string& messageShow) {
  if (stateInput) {
    SetShown(game_.textNameFirecar, false);
    SetShown(game_.textMoneyFirecar, true);
    SetText(game_.textMoneyFirecar, game_.isGoldTruck ? "Free" : ShortAmount(game_.moneyCallFirecar, true));
    SetFill(game_.processFirecar, 1);
  } else {
    SetShown(game_.textNameFirecar, true);
    SetText(game_.textNameFirecar, NotReadyCaption(messageShow, ShortAmount(game_.moneyCallFirecar, true),
                                                   AnyBurning(game_.GetCurrentCity())));
    SetShown(game_.textMoneyFirecar, false);
    SetFill(game_.processFirecar, 0);
    SetText(game_.textMessageFirecar, messageShow);
  }
  game_.canCallFirecar = stateInput;
}

void FireDispatch::ButCallFirecar() {
  if (!game_.canCallFirecar) {
    ShowCallMessage(game_.messageFirecar);
    return;
  }
  if (!CallTruck(game_.moneyCallFirecar)) {
    // The game_.wallet changed without the button being told: never charge into a negative total.
    UpdateButtonFirecarState();
    ShowCallMessage(game_.messageFirecar);
  }
}

bool FireDispatch::CallTruck(const std::string& price) {
  if (!game_.isGoldTruck && !game_.wallet().CanPay(Currency::Money, price)) return false;
  game_.PlayOneShot(game_.clipCallFirecar);
  // The price and the escrow holding the fee its firemen release go to disk together, once.
  // A gold truck's firemen release nothing, so nothing of it is held.
  if (!game_.isGoldTruck) game_.wallet().SpendIntoEscrow(price, game_.moneyCallFirecar);
  ButFireCar();
  if (City* city = game_.GetCurrentCity()) {
    city->runTimeSpawnFirecar = 0;
    city->runSpawnFirecar = true;
  }
  // The truck left and the spawn timer runs: the button shows it.
  UpdateButtonFirecarState();
  return true;
}

void FireDispatch::ButFireCar() {
  City* city = game_.GetCurrentCity();
  if (city == nullptr) return;
  BuildingManager* target = NearestInNeed(*city);
  if (target == nullptr) return;
  if (game_.myFireCar == nullptr || game_.myFireCar->empty() || game_.myFireCar->back() == nullptr) {
    engine::Log::Error("no truck to dispatch in city '" + city->object()->Path() + "'");
    return;
  }
  FireCarManager* truck = game_.myFireCar->back();

  int crew = 0;
  int units = 0;
  if (game_.isGoldTruck) {
    const int slots = target->pointFireMan != nullptr ? target->pointFireMan->ChildCount() : 0;
    crew = std::min(slots, target->numberFireman);
    units = 5 * crew;
    truck->SetGoldTruck();
    game_.isGoldTruck = false;
    SetSprite(game_.iconFirecar, game_.iconFireTruck);
  } else {
    crew = game_.usingBoost ? 2 : 1;
    units = crew;
  }
  target->numberFiremanRegister += units;
  truck->numberFireman = crew;
  truck->SetMove(target);

  // Quests count the call; the tutorial's camera follows the truck.
  Emit(*game_.world(), TruckDispatched{truck->object(), target->idBuilding, units,
                       target->numberFiremanRegister >= target->numberFireman});
}

bool FireDispatch::CheckBuildingBurning() const {
  const City* city = game_.GetCurrentCity();
  if (city == nullptr) return false;
  return std::any_of(city->levelBuildings.begin(), city->levelBuildings.end(), NeedsFiremen);
}

BuildingManager* FireDispatch::GetTargetBuilding() const {
  const City* city = game_.GetCurrentCity();
  return city != nullptr ? NearestInNeed(*city) : nullptr;
}

engine::Object* FireDispatch::GetBuildingState(BuildingState stateBuilding) const {
  const City* city = game_.GetCurrentCity();
  if (city == nullptr) return nullptr;
  for (BuildingManager* building : city->levelBuildings)
    if (building != nullptr && building->buildState == stateBuilding) return building->object();
  return nullptr;
}

void FireDispatch::ListCarRemove(FireCarManager* carRemove) {
  City* city = game_.GetCurrentCity();
  if (game_.myFireCar != nullptr) {
    auto found = std::find(game_.myFireCar->begin(), game_.myFireCar->end(), carRemove);
    if (found != game_.myFireCar->end()) game_.myFireCar->erase(found);
  }
  if (city != nullptr && game_.myFireCar != &city->listFireCar) {
    if (game_.myFireCar != nullptr) city->listFireCar = *game_.myFireCar;
    game_.myFireCar = &city->listFireCar;
  }
}

void FireDispatch::ButGoldTruck() { game_.OpenWatchAdOffer(kOfferGoldTruck, ""); }

void FireDispatch::RewardGoldTruck() {
  game_.isGoldTruck = true;
  SetSprite(game_.iconFirecar, game_.iconGoldTruck);
  SetText(game_.textMoneyFirecar, "Free");
}

// ---- GameManager's names for the dispatch, bound by content and used below the fire code ----

void GameManager::UpdateButtonFirecarState() { FireDispatch::Of(*this).UpdateButtonFirecarState(); }
void GameManager::ButCallFirecar() { FireDispatch::Of(*this).ButCallFirecar(); }
bool GameManager::CallTruck(const std::string& price) { return FireDispatch::Of(*this).CallTruck(price); }
void GameManager::ButFireCar() { FireDispatch::Of(*this).ButFireCar(); }
bool GameManager::CheckBuildingBurning() const {
  return FireDispatch::Of(const_cast<GameManager&>(*this)).CheckBuildingBurning();  // reads only
}
void GameManager::ButGoldTruck() { FireDispatch::Of(*this).ButGoldTruck(); }
void GameManager::RewardGoldTruck() { FireDispatch::Of(*this).RewardGoldTruck(); }

}  // namespace game
