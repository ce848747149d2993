// Showing the current city, moving on to the next one or back to a visited one, and the
// badge awarded for a finished city.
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

namespace game {

namespace {

int CityCount(const GameManager& gm) { return static_cast<int>(gm.listLevelMap.size()); }

// The player leaves a finished city with its sign shown: the sign is used up for good, so
// the badge of that city is never awarded again.
void AcknowledgeNewMap(GameManager& gm) {
  if (!IsShown(gm.signNewMap)) return;
  SetShown(gm.signNewMap, false);
  const int index = gm.indexLevelMap;
  if (index >= 0 && index < static_cast<int>(gm.listShowNewMap.size())) gm.listShowNewMap[index] = 1;
  engine::SavedStore& store = gm.world()->store();
  store.SetInt(KeyNewMap(index), 1);
  store.Flush();
}

}  // namespace

void GameManager::RegisterCityCalls() {
  RegisterCall("ButChangeLevelMap", &GameManager::ButChangeLevelMap);
  RegisterCall("ButShowHideQuests", &GameManager::ButShowHideQuests);
  RegisterCall("ShowBadgeLevel", &GameManager::ShowBadgeLevel);
  RegisterCall("ShowGuideNextCity", &GameManager::ShowGuideNextCity);
  RegisterCall("ShowQuest", &GameManager::ShowQuest);
}

void GameManager::ReflectCities(engine::Reflector& r) {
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
}

void GameManager::LoadLevelMap() {
  for (size_t i = 0; i < listLevelMap.size(); ++i) {
    const bool current = static_cast<int>(i) == indexLevelMap;
    SetShown(listLevelMap[i], current);
    if (i < listLevelTitle.size()) SetShown(listLevelTitle[i], current);
  }
  City* city = GetCurrentCity();
  if (city == nullptr) {
    if (!listLevelMap.empty())
      engine::Log::Error("city " + std::to_string(indexLevelMap) + " is not a city (LevelMap); nothing is shown");
    return;
  }
  limitXAxis = city->limitXAxis;
  limitZAxis = city->limitZAxis;
  // The city's trucks serve the call button.
  myFireCar = &city->GetListFireCar();
  UpdateButtonFirecarState();
  PlaceCameraInCity();
  SetText(textMap, city->nameMap);
  store().SetInt(KeyUnlockLevelMap(indexLevelMap), 1);
  store().SetInt(kKeyIndexLevelMap, indexLevelMap);
  store().Flush();
  ShowQuest();
  // The ads show an interstitial and the analytics report the progress.
  Emit(CityShown{indexLevelMap, textProcessQuest != nullptr ? textProcessQuest->text
                                                            : std::to_string(currentProcessQuest) + "/" +
                                                                  std::to_string(maxProcessQuest)});
}

void TestCityCompletion(GameManager& gm) {
  const int index = gm.indexLevelMap;
  if (index < 0 || index >= CityCount(gm) - 1) return;  // the last city shows no sign
  if (gm.currentProcessQuest != gm.maxProcessQuest || IsShown(gm.signNewMap)) return;
  if (index < static_cast<int>(gm.listShowNewMap.size()) && gm.listShowNewMap[index] != 0) return;
  SetShown(gm.signNewMap, true);
  SetShown(gm.panelLockAll, true);
  engine::SavedStore& store = gm.world()->store();
  store.SetInt(kKeyIndexBadge, index);
  store.Flush();
  gm.Invoke("ShowBadgeLevel", 1.5f);
}

void GameManager::ShowBadgeLevel() {
  ShowBadge();
  PlayOneShot(clipNewStreet);
  if (indexLevelMap != 0)
    SetShown(panelLockAll, false);
  else
    Invoke("ShowGuideNextCity", 3);
}

void GameManager::ShowBadge() {
  const City* city = GetCurrentCity();
  const std::string icon = city != nullptr ? city->iconBadge : std::string();
  if (preBadge == nullptr) {
    SetSprite(iconBadge, icon);
    return;
  }
  engine::Object* badge = world()->Instantiate(*preBadge, containBadge);
  badge->SetActive(true);
  // A copy that carries the flight flies to its slot; without it the badge lands at once.
  if (auto* effect = badge->GetComponent<ShowBadgeEffect>()) {
    effect->CallStart(icon);
    return;
  }
  if (auto* image = badge->GetComponent<engine::Image>()) image->sprite = icon;
  SetSprite(iconBadge, icon);
  world()->Destroy(badge, 2);
}

void GameManager::ShowGuideNextCity() {
  SetShown(panelLockAll, false);
  SetShown(boxNextLevel, true);
}

void GameManager::ButChangeLevelMap() {
  if (IsShown(boxNextLevel) || IsShown(signNewMap)) {
    SetShown(boxNextLevel, false);
    PlayOneShot(clipButtonTap);
    ChangeLevelMap();
    return;
  }
  SetShown(boxGlobalMap, true);
  if (boxGlobalMap != nullptr)
    if (auto* box = boxGlobalMap->GetComponent<BoxGlobalMap>()) box->CallStart();
}

void GameManager::ChangeLevelMap() {
  if (currentProcessQuest == maxProcessQuest) {
    AcknowledgeNewMap(*this);
    indexLevelMap = CityCount(*this) > 0 ? (indexLevelMap + 1) % CityCount(*this) : 0;
  } else {
    if (indexLevelMap == 0) return;
    indexLevelMap = 0;
  }
  LoadLevelMap();
}

void GameManager::ChangeLevelMapIndex(int indexLoad) {
  if (indexLoad < 0 || indexLoad >= CityCount(*this)) {
    engine::Log::Error("no city " + std::to_string(indexLoad) + " to open; the city stays");
    return;
  }
  AcknowledgeNewMap(*this);
  indexLevelMap = indexLoad;
  LoadLevelMap();
}

}  // namespace game
