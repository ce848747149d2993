#pragma once
// The quests' part of the state dump: every quest of every city, in city and list order.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// [{"city", "index", "typeQuest", "currentValue", "targetValue", "isDone"}, ...]; empty
// without a GameManager.
nlohmann::json DumpQuests(engine::World& world);

}  // namespace game
