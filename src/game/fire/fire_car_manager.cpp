/*
 * Runs a truck's trip along the road graph. SetMove and SetMoveAway search a route and hand it to
 * FollowRoute, and Update then steers from one waypoint to the next. At the end of the route the
 * name of the last node decides what happens: home, exit, or a building where DropCrew puts the
 * firemen out. Each arrival also starts the stand timer, which ends in SetMoveAway, while
 * CheckMoveBack sends the truck home once its firemen are counted in. Road searches go through
 * RouteOrEmptyInto, which turns a failure into an empty route.
 */
#include "game/fire/fire_car_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/fire/fire_dispatch.h"
#include "game/core/scene_helpers.h"
#include "game/buildings/fire_man_manager.h"
#include "game/roads/graph.h"
#include "game/roads/steering.h"

namespace game {

PathD RouteOrEmpty(const Graph* graph, Node* start, Node* end) {
  PathD route;
  RouteOrEmptyInto(graph, start, end, route);
  return route;
}

void RouteOrEmptyInto(const Graph* graph, Node* start, Node* end, PathD& route) {
  // Cleared before anything can fail, because the caller's route still holds its previous search.
  route.m_Nodes.clear();
  route.m_Length = 0;
  if (graph == nullptr) {
    engine::Log::Error("a route was asked for without a road network");
    return;
  }
  try {
    graph->ShortestPathInto(start, end, route);
  } catch (const std::exception& e) {
    // A throwing search may have filled part of the route, so it is emptied again. Callers then
    // see no nodes and length 0.
    engine::Log::Error(std::string("no route: ") + e.what());
    route.m_Nodes.clear();
    route.m_Length = 0;
  }
}

FireCarManager::FireCarManager() = default;

// Members not listed here take their defaults from the class, including isSetUp = false. A new
// scene field has to be added here, in ResetLike and in Reflect, or copies, pooled trucks and
// content will disagree about it.
FireCarManager::FireCarManager(const FireCarManager& other)
    : Behaviour(other),
      speedMove(other.speedMove),
      myGraph(other.myGraph),
      nodeStart(other.nodeStart),
      nodeCurrent(other.nodeCurrent),
      nodeEnd(other.nodeEnd),
      listSkin(other.listSkin),
      goldTruckSkin(other.goldTruckSkin),
      stateCar(other.stateCar),
      buildTarget(other.buildTarget),
      containFireman(other.containFireman),
      isBusy(other.isBusy),
      canDestroy(other.canDestroy),
      numberFireman(other.numberFireman) {}

void FireCarManager::Start() {
  if (!isSetUp) SetStartCar();
}

// Sets isSetUp first, so a Start that comes later leaves the truck alone. Otherwise a truck sent
// before its first frame would lose its target and jump back to nodeStart.
void FireCarManager::SetStartCar() {
  isSetUp = true;
  SetShown(goldTruckSkin, false);
  for (engine::Object* skin : listSkin) SetShown(skin, false);
  if (!listSkin.empty())
    SetShown(listSkin[world()->random().Range(0, static_cast<int>(listSkin.size()))], true);
  buildTarget = nullptr;
  nodeCurrent = nodeStart;
  stateCar = kTruckIdle;
  // Without a start node the truck becomes idle where it stands.
  if (nodeStart != nullptr && nodeStart->object() != nullptr) {
    object()->SetPosition(nodeStart->object()->position());
    object()->SetRotation(nodeStart->object()->rotation());
  }
  isBusy = false;
  isMoving = false;
  WriteLook();
}

void FireCarManager::ResetLike(const FireCarManager& scene) {
  // The copy constructor's fields (the skins are this truck's own already) ...
  speedMove = scene.speedMove;
  myGraph = scene.myGraph;
  nodeStart = scene.nodeStart;
  nodeCurrent = scene.nodeCurrent;
  nodeEnd = scene.nodeEnd;
  stateCar = scene.stateCar;
  buildTarget = scene.buildTarget;
  containFireman = scene.containFireman;
  isBusy = scene.isBusy;
  canDestroy = scene.canDestroy;
  numberFireman = scene.numberFireman;
  // ... and the drive, the stop and the gold flag afresh.
  listPath.clear();
  indexPath = 0;
  isMoving = false;
  pointTarget = nullptr;
  listFiremanNow.clear();
  countFiremanBack = 0;
  standCar = false;
  // These values repeat the member defaults in the class, such as timeStand = 1, so a changed
  // default has to be changed here too.
  timeStand = 1;
  runTimeStand = 0;
  isGoldTruck = false;
  isSetUp = false;
}

// ButFireCar calls this before SetMove. Besides the skin, the flag lengthens the stop in Update
// and is passed on to each fireman in DropCrew.
void FireCarManager::SetGoldTruck() {
  for (engine::Object* skin : listSkin) SetShown(skin, false);
  SetShown(goldTruckSkin, true);
  isGoldTruck = true;
  WriteLook();
}

// The route starts at nodeCurrent, the last node reached, not at the truck's exact position. A
// refused call leaves route, state and target as they were.
void FireCarManager::SetMove(BuildingManager* newTarget) {
  if (isBusy) return;
  Node* destination = nodeStart;
  if (newTarget != nullptr) {
    // The truck already stands at that node or already has this target, so there is nothing new to
    // drive.
    if (newTarget->myNode == nodeCurrent || newTarget == buildTarget) return;
    buildTarget = newTarget;
    destination = newTarget->myNode;
    stateCar = kTruckSent;
    WriteLook();
  }
  RouteOrEmptyInto(myGraph, nodeCurrent, destination, route_);
  FollowRoute(route_);
  isMoving = true;
  isBusy = true;
}

// Does not test isBusy, since the stand timer calls it while the truck is still busy with its
// building. isBusy is left as it is, so a busy truck goes on ignoring SetMove while it leaves.
void FireCarManager::SetMoveAway() {
  RouteOrEmptyInto(myGraph, nodeCurrent, nodeEnd, route_);
  FollowRoute(route_);
  isMoving = true;
  stateCar = kTruckLeaving;
  WriteLook();
}

// Copies the nodes into listPath because route_ is shared with GetDistanceNode and GetNumNode: a
// search made during the drive overwrites route_ but not the path being driven.
void FireCarManager::FollowRoute(const PathD& route) {
  listPath.clear();
  for (Node* node : route.nodes()) {
    listPath.push_back(node->object());
    engine::Log::Info(node->name());
  }
  indexPath = 0;
  pointTarget = listPath.empty() ? nullptr : listPath.front();
}

// Measures from nodeStart wherever the truck is now, so NearestInNeed compares buildings from one
// fixed point. A null building or a failed search gives 0.
float FireCarManager::GetDistanceNode(const BuildingManager* newTarget) const {
  if (newTarget == nullptr) return 0;
  RouteOrEmptyInto(myGraph, nodeStart, newTarget->myNode, route_);
  return route_.length();
}

int FireCarManager::GetNumNode(const BuildingManager* newTarget) const {
  if (newTarget == nullptr) return 0;
  RouteOrEmptyInto(myGraph, nodeStart, newTarget->myNode, route_);
  return static_cast<int>(route_.nodes().size());
}

void FireCarManager::Update() {
  const float dt = world()->time().deltaTime;
  if (standCar) {
    runTimeStand += dt;
    // With the default timeStand of 1, a normal truck stands for 1 second and a gold one for 2.
    // SetMoveAway sets isMoving, so the drive begins in this same frame.
    if (runTimeStand >= timeStand + (isGoldTruck ? 1.0f : 0.0f)) {
      standCar = false;
      SetMoveAway();
    }
  }
  if (!isMoving) return;
  if (pointTarget == nullptr) {
    // An empty route: nowhere to go.
    isMoving = false;
    return;
  }
  engine::Object* self = object();
  const engine::Vec3 target = pointTarget->position();
  // The aim keeps the truck's own height, so the distance is measured on the ground plane and a
  // node placed higher or lower can still be reached.
  const engine::Vec3 aim{target.x, self->position().y, target.z};
  if (engine::Distance(self->position(), aim) > kWaypointReach) {
    const GameManager* gm = GameManager::Of(world());
    const float speedUpUse = gm != nullptr ? gm->speedUpUse : 1.0f;
    const float bonus = gm != nullptr ? gm->GetSpeedMoveFireman() : 0.0f;
    // The three speeds are added, not multiplied: without a GameManager the default truck gets 1 +
    // 5 + 0 = 6.
    SteerTowards(*self, aim, speedUpUse + speedMove + bonus, dt);
    return;
  }

  // Snaps onto the waypoint so the leftover distance does not build up over the route. At most one
  // waypoint is passed per frame.
  self->SetPosition(aim);
  nodeCurrent = pointTarget->GetComponent<Node>();
  ++indexPath;
  if (indexPath < static_cast<int>(listPath.size())) {
    pointTarget = listPath[indexPath];
    return;
  }

  isMoving = false;
  standCar = true;
  runTimeStand = 0;
  // The road content must keep the names "Node1" and "NodeEnd"; a route ending at a node of
  // another name counts as a stop at a building.
  const std::string where = nodeCurrent != nullptr ? nodeCurrent->name() : std::string();
  if (where == "Node1") {
    // Unlike the waypoints on the way, home also sets the node's height and rotation.
    self->SetPosition(pointTarget->position());
    self->SetRotation(pointTarget->rotation());
    isBusy = false;
    if (GameManager::Of(world()) != nullptr) GameManager::Of(world())->UpdateButtonFirecarState();
  } else if (where == "NodeEnd") {
    // Taken off the list before it is parked or destroyed, because ButFireCar sends the last truck
    // of that list.
    if (GameManager::Of(world()) != nullptr) FireDispatch::Of(*GameManager::Of(world())).ListCarRemove(this);
    // A truck without canDestroy stays in the world and only leaves the list.
    if (canDestroy) {
      // Back into its city's pool for the spawn timer's next truck.
      if (City* city = self->GetComponentInParent<City>()) {
        city->parkedFireCars.push_back(this);
        world()->Retire(self);
      } else {
        world()->Destroy(self);
      }
    }
  } else {
    DropCrew();
  }
}

// Creates numberFireman firemen at the truck and sends each to a slot of the building. A fireman
// without a template, slot or manager component is skipped and the rest still go.
void FireCarManager::DropCrew() {
  countFiremanBack = 0;
  BuildingManager* building = buildTarget;
  GameManager* gm = GameManager::Of(world());
  if (building == nullptr || gm == nullptr) return;
  const int freeSlots = building->NumberSlotFireman();
  // Makes room for the new crew: with 5 firemen aboard and 3 free slots, it asks for 2 old ones to
  // be removed.
  if (numberFireman > freeSlots) building->RemoveOldFireman(numberFireman - freeSlots);
  if (gm->listFiremanPre.empty()) {
    engine::Log::Error("no fireman templates (listFiremanPre): the truck at '" +
                       building->object()->Path() + "' drops nobody");
    return;
  }
  engine::Object* parent = containFireman;
  for (int i = 0; i < numberFireman; ++i) {
    // The pick is used directly as an index, so it relies on Range leaving out its upper bound;
    // the empty list has already returned above.
    const int pick = world()->random().Range(0, static_cast<int>(gm->listFiremanPre.size()));
    const engine::Object* templ = gm->listFiremanPre[pick];
    if (templ == nullptr) continue;
    const int slot = building->GetIndexSlotFireman();
    engine::Object* slotObject =
        (slot >= 0 && building->pointFireMan != nullptr) ? building->pointFireMan->Child(slot) : nullptr;
    if (slotObject == nullptr) {
      // The content gives the building fewer slots than a truck carries.
      engine::Log::Error("building '" + building->object()->Path() +
                         "' has no free fireman slot for a fireman of its truck");
      continue;
    }
    engine::Object* copy = FireManManager::Spawn(*world(), object()->GetComponentInParent<City>(), *templ,
                                                 object()->position(), engine::Quat::Identity(), parent);
    copy->SetActive(true);  // templates may be kept inactive
    FireManManager* fireman = copy->GetComponentInChildren<FireManManager>(true);
    if (fireman == nullptr) {
      engine::Log::Error("fireman template '" + templ->name() + "' has no FireManManager");
      world()->Destroy(copy);
      continue;
    }
    fireman->myFireCar = this;
    fireman->buildBurnt = building;
    // The second argument grows with the crew index: 0, 0.5 and 1 for three firemen. A skipped
    // fireman still uses up his number.
    fireman->MoveToPoint(slotObject, static_cast<float>(i) * 0.5f, isGoldTruck);
    building->myFireman.push_back(fireman);
  }
}

// Runs once for each FiremanBoarded event of this truck. With three entries in listFiremanNow, the
// third call sends it home.
void FireCarManager::CheckMoveBack() {
  ++countFiremanBack;
  if (countFiremanBack >= static_cast<int>(listFiremanNow.size())) {
    buildTarget = nullptr;
    // Has to be cleared before SetMove, which returns at once for a busy truck and sets the flag
    // again when it starts the drive.
    isBusy = false;
    SetMove(nullptr);
    isBusy = false;  // the homeward truck can be sent again
    if (GameManager::Of(world()) != nullptr) GameManager::Of(world())->UpdateButtonFirecarState();
  }
}

// The quoted names are what content refers to, so they must stay even if a member is renamed.
void FireCarManager::Reflect(engine::Reflector& r) {
  r.Field("speedMove", speedMove);
  r.Field("myGraph", myGraph);
  r.Field("nodeStart", nodeStart);
  r.Field("nodeCurrent", nodeCurrent);
  r.Field("nodeEnd", nodeEnd);
  r.Field("listSkin", listSkin);
  r.Field("goldTruckSkin", goldTruckSkin);
  r.Field("stateCar", stateCar);
  r.Field("buildTarget", buildTarget);
  r.Field("containFireman", containFireman);
  r.Field("isBusy", isBusy);
  r.Field("canDestroy", canDestroy);
  r.Field("numberFireman", numberFireman);
}

}  // namespace game
