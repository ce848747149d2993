#pragma once
// The ambience's part of the state dump: every pedestrian.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// [{"path", "active", "vanished", ...}, ...]
nlohmann::json DumpPeople(engine::World& world);

}  // namespace game
