// The city flow (city_flow.h); then GameManager's names for it, which content binds.
#include "game/core/held_service.h"
#include "game/cities/city_flow.h"

#include <string>

#include "engine/analytics/analytics.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ambience/ui_effects.h"
#include "game/cities/box_global_map.h"
#include "game/cities/level_map.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/fire/fire_dispatch.h"

namespace game {

CityFlow& CityFlow::Of(GameManager& game) { return HeldService<CityFlow>(game); }

namespace {

int CityCount(const GameManager& gm) { return static_cast<int>(gm.listLevelMap.size()); }

// The player leaves a finished city with its sign shown: the sign is used up for good, so
// the badge of that city is never awarded again.
void AcknowledgeNewMap(GameManager& gm) {
  // With the sign hidden nothing is recorded, so a city left unfinished can still earn its badge
  // later. Callers run this before changing indexLevelMap, because the index read below must still
  // be that of the city being left.
  if (!IsShown(gm.signNewMap)) return;
  SetShown(gm.signNewMap, false);
  const int index = gm.indexLevelMap;
  if (index >= 0 && index < static_cast<int>(gm.listShowNewMap.size())) gm.listShowNewMap[index] = 1;
  engine::SavedStore& store = gm.world()->store();
  store.SetInt(KeyNewMap(index), 1);
  store.Flush();
}

}  // namespace

void CityFlow::LoadLevelMap() {
  for (size_t i = 0; i < game_.listLevelMap.size(); ++i) {
    const bool current = static_cast<int>(i) == game_.indexLevelMap;
    SetShown(game_.listLevelMap[i], current);
    if (i < game_.listLevelTitle.size()) SetShown(game_.listLevelTitle[i], current);
  }
  City* city = game_.GetCurrentCity();
  // With no city to show, the method stops before the save below, so neither the unlock flag nor
  // the saved index changes.
  if (city == nullptr) {
    if (!game_.listLevelMap.empty())
      engine::Log::Error("city " + std::to_string(game_.indexLevelMap) + " is not a city (LevelMap); nothing is shown");
    return;
  }
  game_.limitXAxis = city->limitXAxis;
  game_.limitZAxis = city->limitZAxis;
  // The city's trucks serve the call button.
  game_.myFireCar = &city->GetListFireCar();
  FireDispatch::Of(game_).UpdateButtonFirecarState();
  game_.PlaceCameraInCity();
  SetText(game_.textMap, city->nameMap);
  // BoxGlobalMap reads this flag, so showing a city is what unlocks its entry on the global map.
  game_.store().SetInt(KeyUnlockLevelMap(game_.indexLevelMap), 1);
  game_.store().SetInt(kKeyIndexLevelMap, game_.indexLevelMap);
  game_.store().Flush();
  // Recounts the quests for the new city and ends in TestCityCompletion. It has to come before the
  // fact below, whose progress text would otherwise still be the previous city's.
  game_.ShowQuest();
  // The ads show an interstitial and the analytics report the progress.
  Emit(*game_.world(), CityShown{game_.indexLevelMap, game_.textProcessQuest != nullptr
                                          ? game_.textProcessQuest->text
                                          : std::to_string(game_.currentProcessQuest) + "/" +
                                                std::to_string(game_.maxProcessQuest)});
}

// ShowQuest ends with this call, so it has to bear being repeated: the visible sign stops a second
// award while one is pending, and listShowNewMap stops it for a city already left with its sign
// shown. With three cities, indexes 0 and 1 pass the range test and 2 does not.
void CityFlow::TestCityCompletion() {
  GameManager& gm = game_;
  const int index = gm.indexLevelMap;
  if (index < 0 || index >= CityCount(gm) - 1) return;  // the last city shows no sign
  if (gm.currentProcessQuest != gm.maxProcessQuest || IsShown(gm.signNewMap)) return;
  if (index < static_cast<int>(gm.listShowNewMap.size()) && gm.listShowNewMap[index] != 0) return;
  SetShown(gm.signNewMap, true);
  // The lock panel stays up until the badge sequence takes it down: after 1.5 s in ShowBadgeLevel,
  // or for the first city 3 s later still, in ShowGuideNextCity.
  SetShown(gm.panelLockAll, true);
  engine::SavedStore& store = gm.world()->store();
  store.SetInt(kKeyIndexBadge, index);
  store.Flush();
  // The call is made by name, so the string has to stay in step with GameManager::ShowBadgeLevel,
  // which forwards to this class.
  gm.Invoke("ShowBadgeLevel", 1.5f);
}

void CityFlow::ShowBadgeLevel() {
  ShowBadge();
  game_.PlayOneShot(game_.clipNewStreet);
  if (game_.indexLevelMap != 0)
    SetShown(game_.panelLockAll, false);
  else
    game_.Invoke("ShowGuideNextCity", 3);
}

void CityFlow::ShowBadge() {
  const City* city = game_.GetCurrentCity();
  const std::string icon = city != nullptr ? city->iconBadge : std::string();
  if (game_.preBadge == nullptr) {
    SetSprite(game_.iconBadge, icon);
    return;
  }
  engine::Object* badge = game_.world()->Instantiate(*game_.preBadge, game_.containBadge);
  badge->SetActive(true);
  // A copy that carries the flight flies to its slot; without it the badge lands at once.
  if (auto* effect = badge->GetComponent<ShowBadgeEffect>()) {
    // From here the effect owns the rest: this method neither sets iconBadge nor schedules the
    // copy's removal once the flight has started.
    effect->CallStart(icon);
    return;
  }
  if (auto* image = badge->GetComponent<engine::Image>()) image->sprite = icon;
  SetSprite(game_.iconBadge, icon);
  // The plain copy goes after 2 s, while iconBadge keeps the sprite.
  game_.world()->Destroy(badge, 2);
}

void CityFlow::ShowGuideNextCity() {
  SetShown(game_.panelLockAll, false);
  SetShown(game_.boxNextLevel, true);
}

void CityFlow::ButChangeLevelMap() {
  if (IsShown(game_.boxNextLevel) || IsShown(game_.signNewMap)) {
    // Only the box is hidden here. The sign has to stay up until AcknowledgeNewMap, which records
    // the city as used only if it still finds the sign shown.
    SetShown(game_.boxNextLevel, false);
    game_.PlayOneShot(game_.clipButtonTap);
    ChangeLevelMap();
    return;
  }
  SetShown(game_.boxGlobalMap, true);
  if (game_.boxGlobalMap != nullptr)
    if (auto* box = game_.boxGlobalMap->GetComponent<BoxGlobalMap>()) box->CallStart();
}

void CityFlow::ChangeLevelMap() {
  if (game_.currentProcessQuest == game_.maxProcessQuest) {
    AcknowledgeNewMap(game_);
    // The index wraps after the last city: with three cities 1 leads to 2, and 2 leads back to 0.
    // The count is tested first because a remainder by zero is undefined.
    game_.indexLevelMap = CityCount(game_) > 0 ? (game_.indexLevelMap + 1) % CityCount(game_) : 0;
  } else {
    // An unfinished city leads back to the first one; a player already there stays, without a
    // reload.
    if (game_.indexLevelMap == 0) return;
    game_.indexLevelMap = 0;
  }
  LoadLevelMap();
}

void CityFlow::ChangeLevelMapIndex(int indexLoad) {
  if (indexLoad < 0 || indexLoad >= CityCount(game_)) {
    engine::Log::Error("no city " + std::to_string(indexLoad) + " to open; the city stays");
    return;
  }
  // The index is checked before this, so a bad one leaves the sign untouched. Leaving through the
  // map uses the sign up just as the city button does.
  AcknowledgeNewMap(game_);
  game_.indexLevelMap = indexLoad;
  LoadLevelMap();
}

// ---- GameManager's names for the city flow ----

void GameManager::LoadLevelMap() { CityFlow::Of(*this).LoadLevelMap(); }
void GameManager::ButChangeLevelMap() { CityFlow::Of(*this).ButChangeLevelMap(); }
void GameManager::ShowBadgeLevel() { CityFlow::Of(*this).ShowBadgeLevel(); }
void GameManager::ShowGuideNextCity() { CityFlow::Of(*this).ShowGuideNextCity(); }

}  // namespace game
