/*
 * Keeps a city's working state: its truck list, the restart of its spawn timer and its quest
 * progress in the saved store. Progress is keyed by city name and position in the quest list, so
 * loading and saving must build the same keys, and reordering a city's quests would attach old
 * progress to other quests.
 */
#include "game/core/city.h"

#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/core/save_keys.h"

namespace game {

std::vector<FireCarManager*>& City::GetListFireCar() {
  // Filled on first use and returned by reference, so trucks a caller adds stay in the city's own
  // list.
  if (listFireCar.empty() && levelCar != nullptr) listFireCar.push_back(levelCar);
  return listFireCar;
}

void City::SetSpawnFirecar() {
  runTimeSpawnFirecar = 0;
  runSpawnFirecar = true;
}

// Quest keys carry the city's scene object name, so they stay stable when cities are
// reordered.
static std::string CityName(const City& city) {
  return city.object() ? city.object()->name() : std::string();
}

void City::LoadQuest() {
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

void City::SaveQuest(int indexSave) {
  if (indexSave < 0 || indexSave >= static_cast<int>(listQuest.size())) return;
  engine::SavedStore& store = world()->store();
  const std::string city = CityName(*this);
  const QuestInfor& quest = listQuest[indexSave];
  // Decimal text, the form LoadQuest reads back.
  store.SetString(KeyQuestCurrent(city, indexSave), std::to_string(quest.currentValue));
  store.SetInt(KeyQuestIsDone(city, indexSave), quest.isDone);
}

}  // namespace game
