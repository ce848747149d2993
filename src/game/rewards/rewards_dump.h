#pragma once
// The rewards' part of the state dump: the loot-box deal on the table with its cards, the
// watch-ad offer code, and the spin wheel's state and prizes.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

nlohmann::json DumpRewards(engine::World& world);

}  // namespace game
