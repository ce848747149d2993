#pragma once
// The staff code's hooks into the buildings, and the roster in the state dump.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

class GameManager;

// Listens for the building panel's asks for the manager list and a manager's card.
// Idempotent.
void ListenForStaffPanels(GameManager& game);

// Each roster entry's changing state, in roster order: idManager, level, star, unlocked.
nlohmann::json DumpManagers(engine::World& world);

}  // namespace game
