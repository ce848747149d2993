#pragma once
// The buildings' part of the state dump: every building of every city with its state, level,
// manager, firemen, fire countdown, income record and label.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

nlohmann::json DumpBuildings(engine::World& world);

}  // namespace game
