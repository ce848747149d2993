#pragma once
// The camera object's controller: after all per-frame updates it glides to a point (a quest
// target) or follows a moving object (a fire truck). GameManager moves the same object for
// drags and keeps it inside the city.
//
// The camera object stands on the ground (height 0); the orthographic camera that renders is
// that object or a child of it, tilted down towards the ground. A drag turns the vertical
// screen motion into motion along the ground with the factor 1.75, which keeps the ground
// pinned under the finger when the camera looks down at atan(1 / 1.75) ≈ 29.74° below the
// horizon (kGroundTiltDegrees).
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/weak.h"

namespace engine {
class Object;
}

namespace game {

class CameraManager : public engine::Behaviour<CameraManager> {
 public:
  // The downward tilt of the rendering camera that the drag factor matches.
  static constexpr float kGroundTiltDegrees = 29.744881f;

  float SmoothTime = 0.3f;
  bool isFollow = false;
  bool isMovePoint = false;

  // Follows the object until MoveToPosition or SetCameraFollow ends it; dragging does nothing
  // meanwhile, also after the object is gone.
  void SetTargetFollow(engine::Object* newTarget);
  // Glides to the point on the ground (its height is ignored: the camera object stays at 0),
  // for at most two seconds; nothing when already there.
  void MoveToPosition(engine::Vec3 newPoint);

  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override {
    r.Field("SmoothTime", SmoothTime);
    r.Field("isFollow", isFollow);
    r.Field("isMovePoint", isMovePoint);
  }

  engine::Object* targetFollowObject() const { return targetFollow.Get(); }
  engine::Vec3 targetMovePoint() const { return targetMove; }

 private:
  engine::Vec3 velocity;  // shared by glide and follow
  engine::Weak<engine::Object> targetFollow;
  engine::Vec3 targetMove;
  float maxTimeMovePoint = 2;
  float countTimeMax = 0;
};

}  // namespace game
