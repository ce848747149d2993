#pragma once
// The fire response's part of the state dump: the call button, the spawn timer of the
// current city, every truck and every fireman.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

nlohmann::json DumpFire(engine::World& world);

}  // namespace game
