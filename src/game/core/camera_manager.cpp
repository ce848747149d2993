/*
 * Moves the camera object in the late update, by a timed glide to a fixed point or by trailing a
 * target object. Starting a glide drops the follow, and both modes smooth through the same
 * velocity. Glide steps go through GameManager's limits when there is one.
 */
#include "game/core/camera_manager.h"

#include "engine/object.h"
#include "engine/world.h"
#include "game/core/game_manager.h"

namespace game {

namespace {
// World distance that counts as being there: it both refuses a needless glide and ends a running
// one.
constexpr float kArrived = 0.05f;
}

void CameraManager::SetTargetFollow(engine::Object* newTarget) {
  targetFollow = newTarget;
  isFollow = true;
}

void CameraManager::MoveToPosition(engine::Vec3 newPoint) {
  newPoint.y = 0;
  if (engine::Distance(object()->position(), newPoint) <= kArrived) return;
  isFollow = false;
  targetFollow = nullptr;
  targetMove = newPoint;
  countTimeMax = 0;
  isMovePoint = true;
}

void CameraManager::LateUpdate() {
  const float dt = world()->time().deltaTime;
  GameManager* gm = GameManager::Of(world());
  if (isMovePoint) {
    countTimeMax += dt;
    const engine::Vec3 next = engine::SmoothDamp(object()->position(), targetMove, velocity, SmoothTime, dt);
    if (gm != nullptr)
      gm->SetLimitMove(next);
    else
      object()->SetPosition(next);
    // Measured after the limits were applied: with a limit of 8 and a target at 10, the camera
    // stays 2 away and only the timeout ends the glide.
    if (engine::Distance(object()->position(), targetMove) <= kArrived) {
      object()->SetPosition(targetMove);
      isMovePoint = false;
    } else if (countTimeMax > maxTimeMovePoint) {
      isMovePoint = false;  // a target outside the limits ends the glide after two seconds
    }
  }
  if (isFollow) {
    if (engine::Object* target = targetFollow.Get()) {
      engine::Vec3 point = target->position();
      if (gm != nullptr) {
        // The city limits without the zoom margins, the upper one first.
        if (point.x > gm->limitXAxis.y)
          point.x = gm->limitXAxis.y;
        else if (point.x < gm->limitXAxis.x)
          point.x = gm->limitXAxis.x;
        if (point.z > gm->limitZAxis.y)
          point.z = gm->limitZAxis.y;
        else if (point.z < gm->limitZAxis.x)
          point.z = gm->limitZAxis.x;
      }
      object()->SetPosition(engine::SmoothDamp(object()->position(), point, velocity, SmoothTime, dt));
    }
  }
}

}  // namespace game
