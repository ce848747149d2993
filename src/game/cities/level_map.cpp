#include "game/cities/level_map.h"

#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/cities/title_bank_truck.h"
#include "game/fire/fire_car_manager.h"
#include "game/core/save_keys.h"

namespace game {

// Quest keys carry the city's scene object name, so they stay stable when cities are
// reordered.
static std::string CityName(const LevelMap& city) {
  return city.object() ? city.object()->name() : std::string();
}

void LevelMap::LoadQuest() {
  engine::SavedStore& store = world()->store();
  const std::string city = CityName(*this);
  for (int j = 0; j < static_cast<int>(listQuest.size()); ++j) {
    QuestInfor& quest = listQuest[j];
    quest.currentValue = ReadLong(store, KeyQuestCurrent(city, j), 0);
    if (quest.currentValue < 0) {
      engine::Log::Warning("saved value '" + KeyQuestCurrent(city, j) + "' is negative; using 0");
      quest.currentValue = 0;
    }
    quest.isDone = ReadFlag(store, KeyQuestIsDone(city, j), 0);
  }
}

void LevelMap::SaveQuest(int indexSave) {
  if (indexSave < 0 || indexSave >= static_cast<int>(listQuest.size())) return;
  engine::SavedStore& store = world()->store();
  const std::string city = CityName(*this);
  const QuestInfor& quest = listQuest[indexSave];
  store.SetString(KeyQuestCurrent(city, indexSave), std::to_string(quest.currentValue));
  store.SetInt(KeyQuestIsDone(city, indexSave), quest.isDone);
}

void LevelMap::Reflect(engine::Reflector& r) {
  r.Field("nameMap", nameMap);
  r.Field("iconBadge", iconBadge);
  r.Field("myTitleBankTruck", myTitleBankTruck);
  r.Field("limitXAxis", limitXAxis);
  r.Field("limitZAxis", limitZAxis);
  r.Field("levelBuildings", levelBuildings);
  r.Field("levelCar", levelCar);
  r.Field("listQuest", listQuest);
}

}  // namespace game
