/*
 * Registers the Soundscape component by name and fills the hooks through which building and ad
 * code reach pedestrians and the game manager.
 */
#include "game/ambience_components.h"

#include "game/ads/ad_links.h"
#include "game/ambience/people.h"
#include "game/soundscape.h"
#include "game/buildings/building_links.h"
#include "game/core/game_manager.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace game {

void RegisterAmbienceComponents() {
  engine::ComponentRegistry::Register<Soundscape>("Soundscape");
  Links().setMoveDelay = [](PeopleManager& people, float timeDelay) { people.SetMoveDelay(timeDelay); };
  AdHooks().rewardBankTruck = [] {
    // Looked up when the hook runs, so registration may come before the manager exists.
    if (GameManager::instane != nullptr) GameManager::instane->RewardBankTruck();
  };
}

}  // namespace game
