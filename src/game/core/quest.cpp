#include "game/core/quest.h"

#include <limits>

#include "game/core/city.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"

namespace game {

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
}

int64_t QuestAmountFromMoney(std::string_view money) {
  int64_t value = 0;
  for (char c : money) {
    if (c < '0' || c > '9') continue;  // money strings hold digits only; nothing else counts
    const int digit = c - '0';
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

int64_t AddQuestProgress(int64_t current, int64_t amount) {
  if (amount > 0 && current > kMax - amount) return kMax;
  if (amount < 0 && current < std::numeric_limits<int64_t>::min() - amount)
    return std::numeric_limits<int64_t>::min();
  return current + amount;
}

bool ApplyQuestProgress(City& city, TypeQuest kind, int id, int64_t amount) {
  bool changed = false;
  for (int j = 0; j < static_cast<int>(city.listQuest.size()); ++j) {
    QuestInfor& quest = city.listQuest[j];
    if (quest.typeQuest != kind || (quest.idSpecial != id && quest.idSpecial != -1)) continue;
    quest.currentValue = AddQuestProgress(quest.currentValue, amount);
    city.SaveQuest(j);
    changed = true;
  }
  return changed;
}

void CountQuestProgress(TypeQuest kind, int id, int64_t amount) {
  GameManager* gm = GameManager::instane;
  City* city = gm != nullptr ? gm->GetCurrentCity() : nullptr;
  if (city != nullptr && ApplyQuestProgress(*city, kind, id, amount)) Emit(QuestsChanged{});
}

void ListenForQuests() {
  // Every call-a-truck quest of the city counts the firemen's work sent, whatever building.
  Channel<TruckDispatched>().Listen("quests", [](const TruckDispatched& fact) {
    GameManager* gm = GameManager::instane;
    City* city = gm != nullptr ? gm->GetCurrentCity() : nullptr;
    if (city == nullptr) return;
    bool changed = false;
    for (int j = 0; j < static_cast<int>(city->listQuest.size()); ++j) {
      QuestInfor& quest = city->listQuest[j];
      if (quest.typeQuest != TypeQuest::CallFiretruck) continue;
      quest.currentValue = AddQuestProgress(quest.currentValue, fact.units);
      city->SaveQuest(j);
      changed = true;
    }
    if (changed) Emit(QuestsChanged{});
  });
  Channel<FirePutOut>().Listen("quests", [](const FirePutOut& fact) {
    CountQuestProgress(TypeQuest::ExtinguishFire, fact.idBuilding, 1);
  });
  Channel<BuildingUpgraded>().Listen("quests", [](const BuildingUpgraded& fact) {
    CountQuestProgress(TypeQuest::UpgradeBuilding, fact.idBuilding, 1);
  });
  // Manager quests name a roster index; placing the same manager again counts again.
  Channel<ManagerPlaced>().Listen("quests", [](const ManagerPlaced& fact) {
    CountQuestProgress(TypeQuest::UseManager, fact.idManager, 1);
  });
}

}  // namespace game
