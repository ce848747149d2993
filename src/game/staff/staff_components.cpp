/*
 * Connects the building panel to the staff panels through world channels, and writes the roster
 * out as JSON. A listener finds the panel's component, fills it with CallStart and then shows it;
 * if a piece is missing, the ask is dropped quietly.
 */
#include "game/staff/staff_components.h"

#include "engine/object.h"
#include "engine/world.h"
#include "game/buildings/box_building_upgrade.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/staff/manager_list.h"
#include "game/staff/staff_upgrades.h"

namespace game {

void ListenForStaffPanels(GameManager& game) {
  // The building panel's add-manager button: the list places on the panel's building.
  Channel<ManagerListAsked>(*game.world()).Listen("staff: manager list", [&game](const ManagerListAsked& ask) {
    // The listener holds game by reference, so game must outlive it.
    GameManager* gm = &game;
    // An ask without an opener is dropped, because CallStart would take it as browse mode.
    if (gm->boxManagerList == nullptr || ask.opener == nullptr) return;
    auto* list = gm->boxManagerList->GetComponent<BoxManagerList>();
    if (list == nullptr) return;
    list->CallStart(ask.opener, true, SkillManagement::Bakery_Management);
    SetShown(gm->boxManagerList, true);
  });
  // The building panel's manager slot: the card of the building's own manager.
  Channel<ManagerCardAsked>(*game.world()).Listen("staff: manager card", [&game](const ManagerCardAsked& ask) {
    GameManager* gm = &game;
    if (gm->boxManagerUpgrade == nullptr) return;
    // Turns away -1, the value for a building with no manager.
    if (ask.indexManager < 0 || ask.indexManager >= static_cast<int>(gm->listManager.size())) return;
    auto* card = gm->boxManagerUpgrade->GetComponent<BoxManagerUpgrade>();
    if (card == nullptr) return;
    card->CallStart(ask.indexManager);
    SetShown(gm->boxManagerUpgrade, true);
  });
}

nlohmann::json DumpManagers(engine::World& world) {
  nlohmann::json managers = nlohmann::json::array();
  const GameManager* gm = GameManager::Of(&world);
  if (gm == nullptr) {
    // Falls back to searching the world's components; gm ends up null if none matches, and the
    // dump is then an empty array.
    for (engine::Component* c : world.Components())
      if ((gm = c->As<GameManager>()) != nullptr) break;
  }
  if (gm == nullptr) return managers;
  for (const ManagerCharacter& m : gm->listManager)
    managers.push_back({{"idManager", m.idManager}, {"level", m.level}, {"star", m.star}, {"unlocked", m.unlocked}});
  return managers;
}

}  // namespace game
