#pragma once
// One fire truck: drives road routes like a vehicle (turning at a limited rate, moving along
// its own facing), drops its crew at a burning building, waits, and leaves the map.
#include <vector>

#include "engine/component.h"
#include "engine/weak.h"
#include "game/roads/graph.h"

namespace game {

// Where a truck is in its trip, by the numbers content and the dump use for stateCar.
enum TruckState : int {
  kTruckIdle = 0,     // at the start node, ready for a call
  kTruckSent = 1,     // driving to, or standing at, its building
  kTruckLeaving = 2,  // driving to the exit
};

class BuildingManager;
class FireManManager;

class FireCarManager : public engine::Behaviour<FireCarManager> {
 public:
  float speedMove = 5;
  Graph* myGraph = nullptr;
  Node* nodeStart = nullptr;    // where trucks appear; also home
  Node* nodeCurrent = nullptr;  // the last node reached
  Node* nodeEnd = nullptr;      // the exit
  std::vector<engine::Object*> listSkin;
  engine::Object* goldTruckSkin = nullptr;
  int stateCar = kTruckIdle;  // TruckState; content and the dump hold the number
  BuildingManager* buildTarget = nullptr;
  engine::Object* containFireman = nullptr;  // firemen are created under it, not under the truck
  bool isBusy = false;
  bool canDestroy = false;  // true for the copies the spawn timer makes
  int numberFireman = 1;

  // Runtime state of the drive and the stop; not content, and not copied with the truck.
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

  FireCarManager();
  // A copy takes the scene values only; the drive, the stop and the gold flag start afresh.
  FireCarManager(const FireCarManager& other);

  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // The state a fresh copy of the scene truck has, for a truck taken from the city's pool.
  void ResetLike(const FireCarManager& scene);
  // Idle at nodeStart with a random normal skin.
  void SetStartCar();
  void SetGoldTruck();
  // To the building's node, or home to nodeStart when newTarget is null. Ignored while busy.
  void SetMove(BuildingManager* newTarget);
  void SetMoveAway();
  // Length and node count of the route from nodeStart to the building's node.
  float GetDistanceNode(const BuildingManager* newTarget) const;
  int GetNumNode(const BuildingManager* newTarget) const;
  void CheckMoveBack();
  // The skins' render models and the light bar, on while sent out (fire_look.cpp).
  void WriteLook();

 private:
  void FollowRoute(const PathD& route);
  void DropCrew();
  bool isSetUp = false;  // SetStartCar ran: the first frame does not reset a dispatched copy
  // The last route searched, its lists kept for the next search (not copied with the truck).
  mutable PathD route_;
};

// The shortest route, or an empty one with the reason in the log when the road content is
// broken or a node is missing: a truck then stays where it is instead of stopping the game.
PathD RouteOrEmpty(const Graph* graph, Node* start, Node* end);
// The same into `route`, reusing its lists.
void RouteOrEmptyInto(const Graph* graph, Node* start, Node* end, PathD& route);

}  // namespace game
