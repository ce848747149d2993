/*
 * Drives a truck over the road graph in a loop of route, drive and pause. SetMoveAway plans a
 * route from nodeCurrent and fills listPath; Update steers to one waypoint after another, and
 * after the last one runs a stand timer whose end calls SetMoveAway again. The loop needs a first
 * SetMoveAway call, because isMoving and standCar both start false.
 */
#include "game/cities/bank_truck_manager.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/core/effect_pool.h"
#include "game/fire/fire_car_manager.h"
#include "game/roads/graph.h"
#include "game/roads/steering.h"

namespace game {

void BankTruckManager::Reflect(engine::Reflector& r) {
  r.Field("pointTitle", pointTitle);
  r.Field("speedMove", speedMove);
  r.Field("myGraph", myGraph);
  r.Field("effectDestroy", effectDestroy);
  r.Field("nodeCurrent", nodeCurrent);
}

void BankTruckManager::SetMoveAway() {
  listPath.clear();
  indexPath = 0;
  pointTarget = nullptr;
  isMoving = false;
  // A truck hidden while standing comes back on a fresh route, not to a stale stand timer.
  standCar = false;
  const int count = myGraph != nullptr ? static_cast<int>(myGraph->nodes().size()) : 0;
  if (count < 2) {
    // A network of one node leaves the truck nowhere to go but where it is.
    engine::Log::Error("bank truck " + object()->Path() + " needs a road network of at least two nodes");
    return;
  }
  Node* destination = myGraph->nodes()[world()->random().Range(1, count)];
  // Update moves nodeCurrent on at each node reached, so a route planned halfway through a drive
  // starts from the last node passed.
  RouteOrEmptyInto(myGraph, nodeCurrent, destination, route_);
  for (Node* node : route_.nodes()) listPath.push_back(node->object());
  // With no route both flags stay false, and Update does nothing until SetMoveAway is called
  // again.
  if (listPath.empty()) return;  // logged by the search
  pointTarget = listPath.front();
  isMoving = true;
}

void BankTruckManager::Update() {
  const float dt = world()->time().deltaTime;
  if (standCar) {
    runTimeStand += dt;
    if (runTimeStand >= timeStand) {
      standCar = false;
      SetMoveAway();
    }
  }
  if (!isMoving || pointTarget == nullptr) return;
  engine::Object* self = object();
  const engine::Vec3 target = pointTarget->position();
  // The truck keeps its own height; a node lying higher or lower would otherwise add to the
  // distance and might never count as reached.
  const engine::Vec3 aim{target.x, self->position().y, target.z};
  if (engine::Distance(self->position(), aim) > kWaypointReach) {
    SteerTowards(*self, aim, speedMove, dt);
    return;
  }
  // Landing exactly on the waypoint removes the leftover offset, up to kWaypointReach, before the
  // next leg.
  self->SetPosition(aim);
  if (Node* reached = pointTarget->GetComponent<Node>()) nodeCurrent = reached;
  ++indexPath;
  if (indexPath < static_cast<int>(listPath.size())) {
    pointTarget = listPath[indexPath];
    return;
  }
  isMoving = false;
  standCar = true;
  runTimeStand = 0;
}

void BankTruckManager::SetDestroy() {
  if (effectDestroy != nullptr) {
    const engine::Vec3 at = pointTitle != nullptr ? pointTitle->position() : object()->position();
    PlayEffect(*world(), *effectDestroy, at, engine::Quat::Identity(), 1, /*activate=*/true);
  }
  object()->SetActive(false);
}

}  // namespace game
