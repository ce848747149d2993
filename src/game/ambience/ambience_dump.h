#pragma once
// The ambience's part of the state dump: every pedestrian and every city's bank truck with
// its offer.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// {"people": [...], "bankTrucks": [...]}
nlohmann::json DumpAmbience(engine::World& world);

}  // namespace game
