#include "game/ambience_components.h"

#include "game/ads/ad_links.h"
#include "game/ambience/people.h"
#include "game/soundscape.h"
#include "game/ambience/ui_effects.h"
#include "game/buildings/building_links.h"
#include "game/cities/city_links.h"
#include "game/core/game_manager.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace game {

void RegisterAmbienceComponents() {
  engine::ComponentRegistry::Register<Soundscape>("Soundscape");
  Links().setMoveDelay = [](PeopleManager& people, float timeDelay) { people.SetMoveDelay(timeDelay); };
  // A won badge flies to its slot when the copy carries the effect; otherwise the city code
  // lands it at once.
  CityHooks().startBadge = [](engine::Object& badge, const std::string& iconBadge) {
    if (auto* effect = badge.GetComponent<ShowBadgeEffect>()) {
      effect->CallStart(iconBadge);
      return;
    }
    // No flight on this copy: it lands in its slot at once.
    if (auto* image = badge.GetComponent<engine::Image>()) image->sprite = iconBadge;
    GameManager* gm = GameManager::instane;
    if (gm != nullptr && gm->iconBadge != nullptr) gm->iconBadge->sprite = iconBadge;
    if (engine::World* world = badge.world()) world->Destroy(&badge, 2);
  };
  AdHooks().rewardBankTruck = [] {
    if (GameManager::instane != nullptr) GameManager::instane->RewardBankTruck();
  };
}

}  // namespace game
