#include "game/cities/quest_dump.h"

#include <string>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"

namespace game {

nlohmann::json DumpQuests(engine::World& world) {
  nlohmann::json quests = nlohmann::json::array();
  GameManager* gm = GameManager::instane;
  if (gm == nullptr || gm->world() != &world) return quests;
  for (int c = 0; c < static_cast<int>(gm->listLevelMap.size()); ++c) {
    engine::Object* cityObject = gm->listLevelMap[c];
    const LevelMap* city = cityObject != nullptr ? cityObject->GetComponent<LevelMap>() : nullptr;
    if (city == nullptr) continue;
    for (int k = 0; k < static_cast<int>(city->listQuest.size()); ++k) {
      const QuestInfor& quest = city->listQuest[k];
      quests.push_back({{"city", c},
                        {"index", k},
                        {"typeQuest", std::string(engine::EnumNames<TypeQuest>::names[static_cast<int>(quest.typeQuest)])},
                        {"currentValue", quest.currentValue},
                        {"targetValue", quest.targetValue},
                        {"isDone", quest.isDone}});
    }
  }
  return quests;
}

}  // namespace game
