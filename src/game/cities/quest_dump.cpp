/*
 * Turns the quest and bank truck state of the cities into JSON without changing any of it. Both
 * dumps walk GameManager's listLevelMap in order, pass over slots that hold no LevelMap, and
 * return an empty array when there is no GameManager. Truck entries are built by one helper from
 * the label, which leads on to the truck.
 */
#include "game/cities/quest_dump.h"

#include <string>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/cities/bank_truck_manager.h"
#include "game/cities/level_map.h"
#include "game/cities/title_bank_truck.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/roads/graph.h"

namespace game {

namespace {

// A missing object becomes JSON null, which a reader can tell apart from a real position at [0, 0,
// 0].
nlohmann::json Position(const engine::Object* object) {
  if (object == nullptr) return nullptr;
  const engine::Vec3 p = object->position();
  return nlohmann::json::array({p.x, p.y, p.z});
}

nlohmann::json BankTruck(const TitleBankTruck& label, int city) {
  nlohmann::json entry = {{"city", city},
                          {"offerShown", IsShown(label.butEarn)},
                          {"moneyReward", label.moneyReward},
                          {"earMoney", label.earMoney != nullptr ? label.earMoney->text : ""},
                          {"waiting", label.mesRunTime},
                          {"runTimeShow", label.runTimeShow},
                          {"timeShowAgain", label.timeShowAgain},
                          {"countTimeUpdateMoney", label.countTimeUpdateMoney}};
  // The truck's keys are added only when the label has a truck, so a reader must expect entries
  // without "active", "position" and the rest.
  if (const BankTruckManager* truck = label.myBankTruck) {
    // A truck that vanished through SetDestroy is only deactivated, so it is still listed, with
    // "active" false and the place where it stopped.
    entry["active"] = truck->object()->activeSelf();
    entry["position"] = Position(truck->object());
    // A missing node or target is written as an empty string, which keeps the key present and its
    // type the same.
    entry["nodeCurrent"] = truck->nodeCurrent != nullptr ? truck->nodeCurrent->name() : "";
    entry["target"] = truck->pointTarget != nullptr ? truck->pointTarget->name() : "";
    entry["isMoving"] = truck->isMoving;
    entry["standing"] = truck->standCar;
  }
  return entry;
}

}  // namespace

nlohmann::json DumpQuests(engine::World& world) {
  nlohmann::json quests = nlohmann::json::array();
  GameManager* gm = GameManager::Of(&world);
  if (gm == nullptr) return quests;
  for (int c = 0; c < static_cast<int>(gm->listLevelMap.size()); ++c) {
    engine::Object* cityObject = gm->listLevelMap[c];
    const LevelMap* city = cityObject != nullptr ? cityObject->GetComponent<LevelMap>() : nullptr;
    if (city == nullptr) continue;
    // k counts done quests as well, so "index" is the place in listQuest. It is the same number
    // that ShowQuest stores in a row's indexQuest, and a dump entry can be matched to its row by
    // it.
    for (int k = 0; k < static_cast<int>(city->listQuest.size()); ++k) {
      const QuestInfor& quest = city->listQuest[k];
      // The type is written by name, taken from a table indexed by the enum's numeric value. The
      // table therefore has to list the names in the enum's order, starting at 0, with no gaps.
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

nlohmann::json DumpBankTrucks(engine::World& world) {
  // In city order, so "bankTrucks.N" is city N's.
  nlohmann::json trucks = nlohmann::json::array();
  if (const GameManager* gm = GameManager::Of(&world)) {
    for (size_t i = 0; i < gm->listLevelMap.size(); ++i) {
      // The label hangs on the LevelMap component, so an empty slot in the list has to be caught
      // before its component is asked for.
      const LevelMap* city = gm->listLevelMap[i] != nullptr ? gm->listLevelMap[i]->GetComponent<LevelMap>() : nullptr;
      if (city != nullptr && city->myTitleBankTruck != nullptr)
        trucks.push_back(BankTruck(*city->myTitleBankTruck, static_cast<int>(i)));
    }
  }
  return trucks;
}

}  // namespace game
