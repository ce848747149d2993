#include "game/ambience/people.h"

#include <string>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "game/roads/steering.h"
#include "game/core/effect_pool.h"
#include "game/core/events.h"

namespace game {

namespace {

// Distance from `point` to the segment a..b: a figure that steps past its waypoint in one
// long frame still counts as having reached it instead of walking off for ever.
float DistanceToSegment(engine::Vec3 point, engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 ab = b - a;
  const float lengthSquared = engine::Dot(ab, ab);
  // A frame without movement gives a segment of no length, and the division below would be by
  // zero.
  if (lengthSquared <= 0) return engine::Distance(point, a);
  // Clamping keeps the nearest point on the segment. For a step from x = 0 to 10 and a waypoint at
  // 9, t is 0.9 and the distance 0, although the figure ends 1 unit past it.
  const float t = engine::Clamp01(engine::Dot(point - a, ab) / lengthSquared);
  return engine::Distance(point, a + ab * t);
}

}  // namespace

PeopleManager::PeopleManager() {
  // Invoke in SetMoveDelay finds the method by this string, so the two have to match.
  RegisterCall("SetMoving", &PeopleManager::SetMoving);
}

void PeopleManager::Reflect(engine::Reflector& r) {
  r.Field("listPath", listPath);
  r.Field("myAnimator", myAnimator);
  r.Field("myCharater", myCharater);
  r.Field("speedMove", speedMove);
  r.Field("aniMove", aniMove);
  r.Field("pathReverse", pathReverse);
  r.Field("runOneTime", runOneTime);
  r.Field("effectDestroy", effectDestroy);
  r.Field("currentPoint", currentPoint);
  r.Field("directMove", directMove);
}

// The start needs a waypoint after it because Start reads currentPoint + 1: of three waypoints, 0
// and 1 are accepted and 2 is refused.
bool PeopleManager::CheckRoute() {
  const int n = static_cast<int>(listPath.size());
  std::string fault;
  if (myCharater == nullptr) fault = "has no figure";
  else if (n < 2) fault = "has fewer than two waypoints";
  else if (currentPoint < 0 || currentPoint >= n - 1) fault = "starts at waypoint " + std::to_string(currentPoint) + " of " + std::to_string(n);
  for (int i = 0; fault.empty() && i < n; ++i)
    if (listPath[i].listPoint == nullptr) fault = "has no object for waypoint " + std::to_string(i);
  if (fault.empty()) return true;
  engine::Log::Error("pedestrian " + object()->Path() + " " + fault + "; it stays where it is");
  broken = true;
  return false;
}

void PeopleManager::Start() {
  // Comes before the route check, so a pedestrian that has to stay put is still given its look.
  WriteLook();
  if (!CheckRoute()) return;
  myCharater->SetPosition(listPath[currentPoint].listPoint->position());
  nextPath = listPath[currentPoint + 1].listPoint;
  isMoving = false;
  StandAtCurrentPoint();
}

void PeopleManager::OnEnable() {
  // A building's onlookers cheer when its fire is out, one a second after the other (one
  // listener per world, whichever pedestrian subscribes it).
  Channel<FirePutOut>(*world()).Listen("onlookers", [](const FirePutOut& fact) {
    if (fact.onlookers == nullptr) return;
    for (size_t i = 0; i < fact.onlookers->size(); ++i)
      if (PeopleManager* people = (*fact.onlookers)[i]) people->SetMoveDelay(static_cast<float>(i));
  });
  // The animation player forgets its clip while its object is inactive.
  if (!nowAniName.empty()) PlayAnimation(nowAniName);
}

void PeopleManager::PlayAnimation(const std::string& aniName) {
  // Remembered even when the animator can't play now; OnEnable uses it to resume the clip.
  nowAniName = aniName;
  if (myAnimator == nullptr || myAnimator->object() == nullptr || !myAnimator->object()->activeInHierarchy()) return;
  // By name: a clip already playing goes on rather than restarting.
  if (myAnimator->CurrentClip(0) != aniName) myAnimator->Play(aniName, 0);
}

void PeopleManager::StandAtCurrentPoint() {
  isMoving = false;
  const engine::Vec2 range = listPath[currentPoint].listTime;
  timeStand = world()->random().Range(range.x, range.y);
  countTimeStand = 0;
  PlayAnimation(listPath[currentPoint].aniName);
}

void PeopleManager::Update() {
  if (broken || vanished || myCharater == nullptr) return;
  const float dt = world()->time().deltaTime;
  if (isMoving) {
    if (nextPath == nullptr) return;
    const engine::Vec3 from = myCharater->position();
    const engine::Vec3 target = nextPath->position();
    SteerTowards(*myCharater, target, speedMove, dt);
    // The segment starts at the position taken before steering, which is what catches a waypoint
    // passed within the frame.
    if (DistanceToSegment(target, from, myCharater->position()) > kWaypointReach) return;
    myCharater->SetPosition(target);
    // After a false result the pedestrian is hidden, so it must not start standing again.
    if (AdvanceRoute()) StandAtCurrentPoint();
    return;
  }
  // A walk-once pedestrian waits at its first waypoint to be sent off.
  if (runOneTime && currentPoint <= 0) return;
  countTimeStand += dt;
  if (countTimeStand >= timeStand) SetMoving();
}

// With four waypoints and pathReverse, the walk goes 0, 1, 2, 3, 2, 1, 0. Arriving at 3, c is 2:
// currentPoint becomes 3, directMove turns false and nextPath is waypoint 2. Without pathReverse,
// nextPath is waypoint 0 instead, and arriving there sets currentPoint back to 0.
bool PeopleManager::AdvanceRoute() {
  const int c = currentPoint;
  const int n = static_cast<int>(listPath.size());
  if (directMove) {
    currentPoint = c + 1;
    if (c + 1 < n - 1) {
      nextPath = listPath[c + 2].listPoint;
    } else if (runOneTime) {
      Vanish(listPath[c + 1 < n ? c + 1 : 0].listPoint);
      return false;
    } else if (pathReverse) {
      directMove = false;
      nextPath = listPath[c].listPoint;
    } else if (c + 1 >= n) {
      // Back at waypoint 0 after the leg from the last one.
      currentPoint = 0;
      nextPath = listPath[1].listPoint;
    } else {
      // At the last waypoint: the next leg leads back to the start.
      nextPath = listPath[0].listPoint;
    }
  } else {
    currentPoint = c - 1;
    // Back at waypoint 0 the walk turns forward again; c is 1 here, so listPath[c] is the waypoint
    // after the start.
    if (c - 1 < 1) {
      directMove = true;
      nextPath = listPath[c].listPoint;
    } else {
      nextPath = listPath[c - 2].listPoint;
    }
  }
  return true;
}

void PeopleManager::Vanish(engine::Object* at) {
  isMoving = false;
  vanished = true;
  CancelInvoke();
  if (effectDestroy != nullptr && at != nullptr) {
    PlayEffect(*world(), *effectDestroy, at->position(), engine::Quat::Identity(), 2, /*activate=*/true);
  }
  object()->SetActive(false);
}

void PeopleManager::SetMoving() {
  // This can arrive late through Invoke, when the pedestrian has already vanished.
  if (broken || vanished || nextPath == nullptr || myCharater == nullptr) return;
  isMoving = true;
  PlayAnimation(aniMove);
  const engine::Vec3 direction = nextPath->position() - myCharater->position();
  // Standing exactly on the target leaves no direction to look in, so the rotation is kept.
  if (engine::Dot(direction, direction) > 0) myCharater->SetRotation(engine::LookRotation(direction));
}

void PeopleManager::SetMoveDelay(float timeDelay) {
  if (vanished) return;
  PlayAnimation("Happy");
  // A second call restarts the wait instead of adding another start. With timeDelay 2 the walk
  // begins after 5 seconds; Update never starts a walk-once pedestrian at waypoint 0, so it relies
  // on this call.
  CancelInvoke();
  Invoke("SetMoving", timeDelay + 3);
}

}  // namespace game
