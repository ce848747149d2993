#pragma once
// The bank truck: wanders the city's roads from random node to random node.
#include <vector>

#include "engine/component.h"

namespace game {

class Graph;
class Node;

class BankTruckManager : public engine::Behaviour<BankTruckManager> {
 public:
  engine::Object* pointTitle = nullptr;
  float speedMove = 5;
  Graph* myGraph = nullptr;
  engine::Object* effectDestroy = nullptr;  // template
  Node* nodeCurrent = nullptr;              // the content value is the starting node

  // Runtime state of the drive; not content.
  std::vector<engine::Object*> listPath;
  int indexPath = 0;
  bool isMoving = false;
  engine::Object* pointTarget = nullptr;
  bool standCar = false;
  float timeStand = 1;
  float runTimeStand = 0;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
