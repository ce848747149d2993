#pragma once
// What buildings ask of code that lives beside them in other folders: the firemen and the
// truck dispatch (fire response), the crew upgrade panel and the manager panels (staff), the
// pedestrians (ambience) and the quest list (cities). That code installs its entry here when
// it registers its components, so buildings build, run and test without it; an entry left
// empty falls back to the smallest sound behaviour noted beside it.
#include <functional>
#include <string>

namespace game {

class BoxBuildingUpgrade;
class FireManManager;
class PeopleManager;

struct BuildingLinks {
  // ---- firemen ----
  // SetHappy(timeDelay): cheer and vanish after the delay. Empty: nothing.
  std::function<void(FireManManager&, float)> setHappy;
  // ShowDestroy(timeDelay): vanish after the delay. Empty: the fireman's object is removed.
  std::function<void(FireManManager&, float)> showDestroy;
  // SetFireWater(numCount): spray and add the units to the building. Empty (used only for
  // restored firemen, count 0): the water gun is shown and the building checks its count.
  std::function<void(FireManManager&, int)> setFireWater;

  // ---- dispatch, on GameManager ----
  std::function<void()> butFireCar;                 // ButFireCar(). Empty: nothing.

  // ---- panels of other subsystems ----
  std::function<void()> butFiremanUpgrade;  // GameManager::ButFiremanUpgrade(). Empty: nothing.
  // Open the manager list for the upgrade panel / the manager upgrade panel for a manager.
  std::function<void(BoxBuildingUpgrade&)> openManagerList;
  std::function<void(int indexManager)> openManagerUpgrade;

  // ---- pedestrians and quests ----
  // PeopleManager::SetMoveDelay(timeDelay) of an onlooker. Empty: nothing.
  std::function<void(PeopleManager&, float)> setMoveDelay;
  // GameManager::ShowQuest(): rebuild the quest list after typed progress. Empty: nothing.
  std::function<void()> showQuest;
};

// The one set of links of the game.
BuildingLinks& Links();

}  // namespace game
