#include "game/ambience/ambience_components.h"

#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/ad_links.h"
#include "game/ambience/people.h"
#include "game/ambience/ui_effects.h"
#include "game/buildings/building_links.h"
#include "game/cities/city_links.h"
#include "game/core/game_manager.h"

namespace game {

void RegisterAmbienceComponents() {
  Links().setMoveDelay = [](PeopleManager& people, float timeDelay) { people.SetMoveDelay(timeDelay); };
  CityHooks().startBadge = [](engine::Object& badge, const std::string& iconBadge) {
    if (auto* effect = badge.GetComponent<ShowBadgeEffect>()) {
      effect->CallStart(iconBadge);
      return;
    }
    // A badge template without the flight lands in its slot at once.
    if (GameManager* gm = GameManager::instane; gm != nullptr && gm->iconBadge != nullptr) gm->iconBadge->sprite = iconBadge;
    badge.world()->Destroy(&badge, 2);
  };
  // The watched bank-truck ad pays the current city's offer.
  AdHooks().rewardBankTruck = [] {
    if (GameManager::instane != nullptr) GameManager::instane->RewardBankTruck();
  };
}

}  // namespace game
