#pragma once
// One fire truck: drives road routes, drops its crew at a burning building, leaves the map.
#include <vector>

#include "engine/component.h"
#include "engine/weak.h"

namespace game {

class BuildingManager;
class FireManManager;
class Graph;
class Node;

class FireCarManager : public engine::Behaviour<FireCarManager> {
 public:
  float speedMove = 5;
  Graph* myGraph = nullptr;
  Node* nodeStart = nullptr;
  Node* nodeCurrent = nullptr;
  Node* nodeEnd = nullptr;
  std::vector<engine::Object*> listSkin;
  engine::Object* goldTruckSkin = nullptr;
  int stateCar = 0;  // 0 idle, 1 sent to a building, 2 leaving the map
  BuildingManager* buildTarget = nullptr;
  engine::Object* containFireman = nullptr;
  bool isBusy = false;
  bool canDestroy = false;  // true for the copies the spawn timer makes
  int numberFireman = 1;

  // Runtime state of the drive and the stop; not content.
  std::vector<engine::Object*> listPath;
  int indexPath = 0;
  bool isMoving = false;
  engine::Object* pointTarget = nullptr;
  std::vector<engine::Weak<FireManManager>> listFiremanNow;
  int countFiremanBack = 0;
  bool standCar = false;
  float timeStand = 1;
  float runTimeStand = 0;
  bool isGoldTruck = false;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
