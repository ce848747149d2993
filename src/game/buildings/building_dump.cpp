/*
 * Turns the live state of the buildings into a JSON array with one object per BuildingManager.
 * DumpBuildings walks the cities in GameManager's list first and then the components of the world,
 * sharing one set of seen pointers so that no building appears twice. DumpBuilding writes a single
 * entry and adds its firemen, income record and label. An absent record, label or city is written
 * as null, so the entries keep the same keys.
 */
#include "game/buildings/building_dump.h"

#include <set>
#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/buildings/title_building.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/run_time_profit.h"
#include "game/core/scene_helpers.h"
#include "game/buildings/fire_man_manager.h"

namespace game {

namespace {

// A missing widget becomes null, which keeps it apart from a widget whose text is empty.
nlohmann::json TextOf(const engine::Text* text) {
  return text != nullptr ? nlohmann::json(text->text) : nlohmann::json();
}
nlohmann::json FillOf(const engine::Image* image) {
  return image != nullptr ? nlohmann::json(image->fillAmount) : nlohmann::json();
}

nlohmann::json DumpLabel(const TitleBuilding& label) {
  return {{"butFire", IsShown(label.butFire)},
          {"butEarn", IsShown(label.butEarn)},
          {"fireState", IsShown(label.fireState)},
          {"earnState", IsShown(label.earnState)},
          {"stateButton", IsShown(label.stateButton)},
          {"numFiremanShown", IsShown(label.numFireman)},
          {"burnMoney", TextOf(label.burnMoney)},
          {"earMoney", TextOf(label.earMoney)},
          {"numFireman", TextOf(label.numFireman)},
          {"textState", TextOf(label.textState)},
          {"processFire", FillOf(label.processFire)},
          {"processEarn", FillOf(label.processEarn)},
          {"iconManager", label.iconManager != nullptr ? nlohmann::json(label.iconManager->sprite) : nlohmann::json()}};
}

nlohmann::json DumpBuilding(const BuildingManager& b, const nlohmann::json& city) {
  nlohmann::json firemen = nlohmann::json::array();
  // The two lists are parallel: fireman i stands on the slot in listIndexPointFireman[i]. If the
  // slot list is shorter, -1 stands in, so nothing is read past its end.
  for (size_t i = 0; i < b.myFireman.size(); ++i) {
    // An entry whose pointer gives null is still listed, with present false, so the positions keep
    // matching the slots.
    const FireManManager* fireman = b.myFireman[i].Get();
    firemen.push_back({{"slot", i < b.listIndexPointFireman.size() ? b.listIndexPointFireman[i] : -1},
                       {"present", fireman != nullptr},
                       {"spraying", fireman != nullptr && IsShown(fireman->waterGun)}});
  }
  // numberFireman is what the fire needs and countFireman who has arrived. freeSlots is computed:
  // 5 points with 2 entries in slots give 3. income is worked out afresh, with the manager's share
  // but without the doubling applied on collection.
  nlohmann::json entry = {{"idBuilding", b.idBuilding},
                          {"name", b.nameBuilding},
                          {"city", city},
                          {"path", b.object() != nullptr ? b.object()->Path() : std::string()},
                          {"buildState", BuildingStateName(b.buildState)},
                          {"levelBuilding", b.levelBuilding},
                          {"idManager", b.idManager},
                          {"numberFireman", b.numberFireman},
                          {"countFireman", b.countFireman},
                          {"numberFiremanRegister", b.numberFiremanRegister},
                          {"slots", b.listIndexPointFireman},
                          {"freeSlots", b.NumberSlotFireman()},
                          {"firemen", std::move(firemen)},
                          {"setFireTime", b.setFireTime},
                          {"runTimeBurning", b.runTimeBurning},
                          {"income", b.GetBuildingIncome()}};
  // Record() is null without a GameManager or when indexRunProfit lies outside its list. The
  // profit here is the copy stored in the record, while income above is recomputed, so a stale
  // record shows as a difference.
  if (const RunTimeProfit* record = b.Record())
    entry["record"] = {{"running", record->running},
                       {"totalTime", record->totalTime},
                       {"isAuto", record->isAuto},
                       {"isRun", record->isRun},
                       {"profit", record->profit}};
  else
    entry["record"] = nullptr;
  entry["label"] = b.myTitle != nullptr ? DumpLabel(*b.myTitle) : nlohmann::json();
  return entry;
}

}  // namespace

nlohmann::json DumpBuildings(engine::World& world) {
  nlohmann::json list = nlohmann::json::array();
  std::set<const BuildingManager*> seen;
  // City by city in play order, as GameManager loads them.
  if (const GameManager* gm = GameManager::Of(&world)) {
    // The index is the position in listLevelMap, and skipped entries still count: if entry 1 has
    // no City, the buildings around it carry 0 and 2.
    for (size_t i = 0; i < gm->listLevelMap.size(); ++i) {
      const engine::Object* cityObject = gm->listLevelMap[i];
      const City* city = cityObject != nullptr ? cityObject->GetComponent<City>() : nullptr;
      if (city == nullptr) continue;
      for (const BuildingManager* b : city->levelBuildings) {
        // insert reports in second whether the pointer was new, so a building listed by two cities
        // is written once, under the first. The null test comes first to keep null out of the set.
        if (b == nullptr || !seen.insert(b).second) continue;
        list.push_back(DumpBuilding(*b, {{"index", i}, {"name", cityObject->name()}}));
      }
    }
  }
  // Buildings that no city lists still show up, without a city.
  for (engine::Component* c : world.Components())
    if (const auto* b = c->As<BuildingManager>(); b != nullptr && seen.insert(b).second)
      list.push_back(DumpBuilding(*b, nullptr));
  return list;
}

}  // namespace game
