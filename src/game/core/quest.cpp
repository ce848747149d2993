/*
 * Turns game facts into quest progress. Listeners on the world's channels look up the current city
 * when a fact arrives, add to its matching quests and save each changed one by its list position.
 * One QuestsChanged follows the whole pass, so its listeners run after the last save; with no city
 * or no match nothing is emitted.
 */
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
    // Tested before multiplying, since signed overflow is undefined. With value
    // 922337203685477580, a digit 7 still fits and gives exactly kMax, while an 8 returns kMax
    // early.
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

int64_t AddQuestProgress(int64_t current, int64_t amount) {
  // The limit is moved to the other side of the comparison so that the check itself cannot
  // overflow.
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

void CountQuestProgress(GameManager& game, TypeQuest kind, int id, int64_t amount) {
  GameManager* gm = &game;
  City* city = gm->GetCurrentCity();
  if (city != nullptr && ApplyQuestProgress(*city, kind, id, amount)) Emit(*game.world(), QuestsChanged{});
}

// The lambdas hold game by reference, so it must outlive the subscriptions.
void ListenForQuests(GameManager& game) {
  // Every call-a-truck quest of the city counts the firemen's work sent, whatever building.
  Channel<TruckDispatched>(*game.world()).Listen("quests", [&game](const TruckDispatched& fact) {
    GameManager* gm = &game;
    City* city = gm->GetCurrentCity();
    if (city == nullptr) return;
    bool changed = false;
    for (int j = 0; j < static_cast<int>(city->listQuest.size()); ++j) {
      QuestInfor& quest = city->listQuest[j];
      // idSpecial is not compared here, which is why this listener has its own loop:
      // CountQuestProgress would skip quests naming another id.
      if (quest.typeQuest != TypeQuest::CallFiretruck) continue;
      quest.currentValue = AddQuestProgress(quest.currentValue, fact.units);
      city->SaveQuest(j);
      changed = true;
    }
    if (changed) Emit(*game.world(), QuestsChanged{});
  });
  Channel<FirePutOut>(*game.world()).Listen("quests", [&game](const FirePutOut& fact) {
    CountQuestProgress(game, TypeQuest::ExtinguishFire, fact.idBuilding, 1);
  });
  Channel<BuildingUpgraded>(*game.world()).Listen("quests", [&game](const BuildingUpgraded& fact) {
    CountQuestProgress(game, TypeQuest::UpgradeBuilding, fact.idBuilding, 1);
  });
  // Manager quests name a roster index; placing the same manager again counts again.
  Channel<ManagerPlaced>(*game.world()).Listen("quests", [&game](const ManagerPlaced& fact) {
    CountQuestProgress(game, TypeQuest::UseManager, fact.idManager, 1);
  });
}

}  // namespace game
