#pragma once
// Quest records of a city and the arithmetic of their progress.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/reflect.h"

namespace engine {
class Object;
}

namespace game {

class GameManager;

class City;

enum class TypeQuest {
  CollectMoney = 0,
  CollectGold = 1,
  CollectDiamond = 2,
  CallFiretruck = 3,
  BurningBuilding = 4,
  ExtinguishFire = 5,
  UpgradeBuilding = 6,
  UseManager = 7,
  UpgradeManager = 8,
};

// The kind of a quest's reward (not the watch-ad offer code of GameManager).
enum class TypeReward { Manager = 0, Money = 1, Gold = 2, Diamond = 3, Wheel = 4 };

struct QuestInfor {
  std::string nameQuest;
  TypeQuest typeQuest = TypeQuest::CollectMoney;
  int idSpecial = -1;          // building or manager id that counts; -1 means any
  int64_t targetValue = 1;     // the goal, positive
  int64_t currentValue = 0;    // progress; saved
  std::string iconQuest;       // sprite
  int isDone = 0;              // 1 once claimed; saved
  TypeReward typeReward = TypeReward::Money;
  int indexReward = 0;         // roster index of a manager reward
  int valueReward = 0;
  engine::Object* pointTarget = nullptr;  // where the camera goes for this quest

  QuestInfor() = default;
  QuestInfor(std::string nameInput, TypeQuest typeInput, int idInput, int64_t targetInput,
             int64_t currentInput, std::string iconInput, int doneInput, TypeReward rewardInput,
             int valueRewardInput, int indexRewardInput, engine::Object* pointInput)
      : nameQuest(std::move(nameInput)),
        typeQuest(typeInput),
        idSpecial(idInput),
        targetValue(targetInput),
        currentValue(currentInput),
        iconQuest(std::move(iconInput)),
        isDone(doneInput),
        typeReward(rewardInput),
        indexReward(indexRewardInput),
        valueReward(valueRewardInput),
        pointTarget(pointInput) {}

  void Reflect(engine::Reflector& r) {
    r.Field("nameQuest", nameQuest);
    r.Field("typeQuest", typeQuest);
    r.Field("idSpecial", idSpecial);
    r.Field("targetValue", targetValue);
    r.Field("currentValue", currentValue);
    r.Field("iconQuest", iconQuest);
    r.Field("isDone", isDone);
    r.Field("typeReward", typeReward);
    r.Field("indexReward", indexReward);
    r.Field("valueReward", valueReward);
    r.Field("pointTarget", pointTarget);
  }
};

// Progress is a signed 64-bit count while money is unbounded: an amount beyond the range
// counts as the largest value, and sums stop there instead of wrapping.
int64_t QuestAmountFromMoney(std::string_view money);
int64_t AddQuestProgress(int64_t current, int64_t amount);

// The typed progress rule: every quest of the city, in list order, of the given kind whose
// idSpecial is id or -1 gains amount and is saved at its position. Neither isDone nor the
// target is consulted. Returns whether any quest changed; the caller then rebuilds the quest
// list.
bool ApplyQuestProgress(City& city, TypeQuest kind, int id, int64_t amount);

// The typed progress rule on the current city, then the quest list rebuilt when it changed.
void CountQuestProgress(GameManager& game, TypeQuest kind, int id, int64_t amount);

// Subscribes the quests to the facts they count (events.h): trucks called, fires out,
// buildings upgraded, managers placed. Idempotent.
void ListenForQuests(GameManager& game);

}  // namespace game

template <>
struct engine::EnumNames<game::TypeQuest> {
  static constexpr std::string_view names[] = {
      "CollectMoney",    "CollectGold",    "CollectDiamond",  "CallFiretruck", "BurningBuilding",
      "ExtinguishFire", "UpgradeBuilding", "UseManager",      "UpgradeManager"};
};

template <>
struct engine::EnumNames<game::TypeReward> {
  static constexpr std::string_view names[] = {"Manager", "Money", "Gold", "Diamond", "Wheel"};
};
