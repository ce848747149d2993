/*
 * Sends a "progress" analytics event for each CityShown fact, and drops the fact when the world
 * has no analytics.
 */
#include "game/core/reports.h"

#include <string>

#include "engine/analytics/analytics.h"
#include "engine/world.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"

namespace game {

void ListenForReports(GameManager& game) {
  Channel<CityShown>(*game.world()).Listen("analytics: progress", [&game](const CityShown& fact) {
    const GameManager* gm = &game;
    engine::World* world = gm->world();
    if (world == nullptr || !world->hasAnalytics()) return;
    // Levels are reported from 1: indexLevelMap 0 goes out as "1".
    world->analytics().Send("progress", {{"level", std::to_string(fact.indexLevelMap + 1)}, {"status", fact.status}});
  });
}

}  // namespace game
