#pragma once
// The cities' part of the state dump: every quest of every city, in city and list order, and
// every city's bank truck with its offer.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// [{"city", "index", "typeQuest", "currentValue", "targetValue", "isDone"}, ...]; empty
// without a GameManager.
nlohmann::json DumpQuests(engine::World& world);

// [{"city", "offerShown", "moneyReward", ..., and the truck's "active", "position", ...}, ...]
nlohmann::json DumpBankTrucks(engine::World& world);

}  // namespace game
