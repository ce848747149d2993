#pragma once
// What every folder knows of a city: its buildings, trucks, bank-truck label, camera limits,
// spawn timer and quests. The content's component is cities/LevelMap, which adds the designer
// fields' reflection (it needs the complete types of the folders above) and the spawn timer's
// frame; code below cities reads a city through this base, so no folder includes one above it.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "game/core/quest.h"

namespace engine {
class Object;
}

namespace game {

class BuildingManager;
class FireCarManager;
class TitleBankTruck;

class City : public engine::Keyed<City> {
 public:
  std::string nameMap = "Street";
  std::string iconBadge;  // sprite of the badge earned by finishing the city
  TitleBankTruck* myTitleBankTruck = nullptr;
  engine::Vec2 limitXAxis;
  engine::Vec2 limitZAxis;
  std::vector<BuildingManager*> levelBuildings;
  // The city's scene truck: its first truck and the template of every new one.
  FireCarManager* levelCar = nullptr;
  std::vector<FireCarManager*> listFireCar;  // in creation order; not content
  // Pools (World::Retire / Revive), not content: the spawn timer's trucks back from a trip
  // and the firemen gone from their buildings wait here for the next call, so a call
  // copies nothing. A parked object is out of the scene; only its pool touches it.
  std::vector<FireCarManager*> parkedFireCars;
  struct ParkedFireman {
    const engine::Object* templ;  // the fireman template it was first copied from
    engine::Object* fireman;
  };
  std::vector<ParkedFireman> parkedFiremen;
  bool runSpawnFirecar = false;
  float timeSpawnFirecar = 3;
  float runTimeSpawnFirecar = 0;
  std::vector<QuestInfor> listQuest;

  // The truck list, starting with levelCar when it is empty. GameManager::myFireCar points at
  // it while the city is current.
  std::vector<FireCarManager*>& GetListFireCar();
  // Restarts the spawn timer.
  void SetSpawnFirecar();

  // Progress of every quest from the store. A "Current" that is not a decimal integer
  // starts at 0 with a warning instead of stopping the load.
  void LoadQuest();
  // Writes quest indexSave's two keys without a flush: the next saving write takes them.
  void SaveQuest(int indexSave);
};

}  // namespace game
