#include "game/cities/city_links.h"

#include "game/buildings/building_links.h"
#include "game/core/game_manager.h"

namespace game {

void RegisterCityLinks() {
  // Typed progress counted by buildings and the dispatch rebuilds the quest list.
  Links().showQuest = [] {
    if (GameManager::instane != nullptr) GameManager::instane->ShowQuest();
  };
}

}  // namespace game
