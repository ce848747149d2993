#pragma once
// The bank truck: wanders the city's roads from random node to random node, standing a
// second at each, and vanishes in an effect when its money has been taken.
#include <vector>

#include "engine/component.h"
#include "game/roads/graph.h"

namespace game {

class BankTruckManager : public engine::Behaviour<BankTruckManager> {
 public:
  engine::Object* pointTitle = nullptr;  // label anchor, and where the vanish effect shows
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

  // Routes the truck from nodeCurrent to a random node other than the network's first.
  void SetMoveAway();
  // Vanishes in the effect; the object stays (inactive) for the truck's return.
  void SetDestroy();
  void Update() override;
  void Reflect(engine::Reflector& r) override;

 private:
  PathD route_;  // the last route searched, its list kept for the next search
};

}  // namespace game
