#pragma once
// One city: its buildings and its quests. Loading and saving quest progress lives here;
// showing the city, its trucks and its bank truck come with the city code.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "game/cities/quest.h"

namespace game {

class BuildingManager;
class FireCarManager;
class TitleBankTruck;

class LevelMap : public engine::Behaviour<LevelMap> {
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
  bool runSpawnFirecar = false;
  float timeSpawnFirecar = 3;
  float runTimeSpawnFirecar = 0;
  std::vector<QuestInfor> listQuest;

  // ---- trucks (defined in fire/city_trucks.cpp) ----
  // The truck list, starting with levelCar when it is empty. GameManager::myFireCar points at
  // it while the city is current.
  std::vector<FireCarManager*>& GetListFireCar();
  // Restarts the spawn timer.
  void SetSpawnFirecar();
  // While the timer runs: fills the call button, and at its end copies levelCar as a new idle
  // truck at the start node.
  void RunSpawnFirecar();
  void Update() override;

  // Progress of every quest from the store. A "Current" that is not a decimal integer
  // starts at 0 with a warning instead of stopping the load.
  void LoadQuest();
  // Writes quest indexSave's two keys without a flush: the next saving write takes them.
  void SaveQuest(int indexSave);

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
