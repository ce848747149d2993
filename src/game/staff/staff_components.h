#pragma once
// The staff code's hooks into the buildings, and the roster in the state dump.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// Installs the building panel's ways into the manager panels and the crew panel, and the
// quest rewards' way into the roster's writes. Idempotent.
void RegisterStaffComponents();

// Each roster entry's changing state, in roster order: idManager, level, star, unlocked.
nlohmann::json DumpManagers(engine::World& world);

}  // namespace game
