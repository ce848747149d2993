#pragma once
// The game's part of the state dump that `firetown sim` prints: wallet, city index, tutorial
// step, panels shown, every UI text and every store key. The app adds time, analytics and
// sounds.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

nlohmann::json DumpGame(engine::World& world);

}  // namespace game
