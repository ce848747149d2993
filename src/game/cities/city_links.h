#pragma once
// What the city and quest code asks of code in other folders: the roster's save and building
// refresh (staff), the interstitial on each city load (ads) and the badge flight (ambience).
// That code installs its entry when it registers its components; an entry left empty falls
// back to the behaviour noted beside it, so cities build, run and test without it.
#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace game {

struct CityLinks {
  // ---- roster (GameManager::UpdateLevelManager / UpdateUnlockManager / UpdateIncomeBuilding)
  // Empty: the level / unlock key is written and flushed; every building the manager runs,
  // in every city, takes up its new income.
  std::function<void(int indexManager)> updateLevelManager;
  std::function<void(int indexManager)> updateUnlockManager;
  std::function<void(int idManager)> updateIncomeBuilding;

  // ---- ads: AdController::showInterstitial(), asked at every city load. Empty: nothing.
  std::function<void()> showInterstitial;

  // ---- ambience: start the flight of a badge copied from the template, showing the badge
  // picture. Empty: the badge slot takes the picture at once and the copy goes after 2 s.
  std::function<void(engine::Object& badge, const std::string& iconBadge)> startBadge;
};

// The one set of city links of the game.
CityLinks& CityHooks();

// Installs the cities' entries in the buildings' links (the quest list refresh). Idempotent.
void RegisterCityLinks();

}  // namespace game
