#include "game/ambience/ambience_dump.h"

#include <string>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/world.h"
#include "game/ambience/people.h"
#include "game/cities/bank_truck_manager.h"
#include "game/cities/level_map.h"
#include "game/cities/title_bank_truck.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/fire/graph.h"

namespace game {

namespace {

nlohmann::json Position(const engine::Object* object) {
  if (object == nullptr) return nullptr;
  const engine::Vec3 p = object->position();
  return nlohmann::json::array({p.x, p.y, p.z});
}

nlohmann::json People(const PeopleManager& people) {
  return {{"path", people.object()->Path()},
          {"active", people.object()->activeInHierarchy()},
          {"vanished", people.vanished},
          {"currentPoint", people.currentPoint},
          {"directMove", people.directMove},
          {"isMoving", people.isMoving},
          {"timeStand", people.timeStand},
          {"countTimeStand", people.countTimeStand},
          {"nextPath", people.nextPath != nullptr ? people.nextPath->name() : ""},
          {"nowAniName", people.nowAniName},
          {"position", Position(people.myCharater)}};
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
  if (const BankTruckManager* truck = label.myBankTruck) {
    entry["active"] = truck->object()->activeSelf();
    entry["position"] = Position(truck->object());
    entry["nodeCurrent"] = truck->nodeCurrent != nullptr ? truck->nodeCurrent->name() : "";
    entry["target"] = truck->pointTarget != nullptr ? truck->pointTarget->name() : "";
    entry["isMoving"] = truck->isMoving;
    entry["standing"] = truck->standCar;
  }
  return entry;
}

}  // namespace

nlohmann::json DumpAmbience(engine::World& world) {
  nlohmann::json people = nlohmann::json::array();
  for (engine::Component* c : world.Components())
    if (const auto* p = dynamic_cast<const PeopleManager*>(c)) people.push_back(People(*p));

  // In city order, so "bankTrucks.N" is city N's.
  nlohmann::json trucks = nlohmann::json::array();
  if (const GameManager* gm = GameManager::instane; gm != nullptr && gm->world() == &world) {
    for (size_t i = 0; i < gm->listLevelMap.size(); ++i) {
      const LevelMap* city = gm->listLevelMap[i] != nullptr ? gm->listLevelMap[i]->GetComponent<LevelMap>() : nullptr;
      if (city != nullptr && city->myTitleBankTruck != nullptr)
        trucks.push_back(BankTruck(*city->myTitleBankTruck, static_cast<int>(i)));
    }
  }
  return {{"people", std::move(people)}, {"bankTrucks", std::move(trucks)}};
}

}  // namespace game
