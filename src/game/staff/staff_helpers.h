#pragma once
// Small shared pieces of the staff panels: the texts a manager card shows and the walk over
// every building of every city.
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/buildings/building_manager.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/manager.h"

namespace game {

// "NORMAL", "RARE", ...; empty for a value outside the enumeration (broken content).
std::string ClassText(ClassManager classType);
// "Grocery Management": the enumerator with its underscores as blanks.
std::string SkillText(SkillManagement skill);
// A crew speed figure rounded to two decimals (halves to even), in its shortest form.
std::string SpeedText(float value);
// The flag picture of a country index, empty when the index names no country.
std::string CountryIcon(const GameManager& gm, int flag);
// Star pictures lit below the count: the objects themselves, or child 0 of each holder.
void ShowStars(const std::vector<engine::Object*>& stars, int count, bool litIsChild0);

// Every building of every city in order, until visit returns false.
template <class Visit>
void VisitBuildings(const GameManager& gm, Visit&& visit) {
  for (engine::Object* cityObject : gm.listLevelMap) {
    City* city = cityObject != nullptr ? cityObject->GetComponent<City>() : nullptr;
    if (city == nullptr) continue;
    for (BuildingManager* building : city->levelBuildings)
      if (building != nullptr && !visit(*building)) return;
  }
}

// The first building, city by city, that this manager runs; nullptr when it runs none.
inline BuildingManager* FindBuildingOf(const GameManager& gm, int idManager) {
  BuildingManager* found = nullptr;
  VisitBuildings(gm, [&](BuildingManager& building) {
    if (building.idManager == idManager) found = &building;
    return found == nullptr;
  });
  return found;
}

}  // namespace game
