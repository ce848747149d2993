#pragma once
// The two camera moves the fire response asks for: follow the truck sent to the tutorial
// building, and glide to the world origin when its last fireman arrives. They resolve to
// CameraManager's own methods once it has them; until then the request is only logged.
#include "engine/log.h"
#include "engine/math.h"
#include "engine/object.h"
#include "game/core/camera_manager.h"

namespace game {

template <class Camera = CameraManager>
void CameraFollow(Camera* camera, engine::Object* target) {
  if (camera == nullptr) return;
  if constexpr (requires { camera->SetTargetFollow(target); })
    camera->SetTargetFollow(target);
  else
    engine::Log::Info("camera follow requested; the camera cannot follow yet");
}

template <class Camera = CameraManager>
void CameraMoveTo(Camera* camera, engine::Vec3 point) {
  if (camera == nullptr) return;
  if constexpr (requires { camera->MoveToPosition(point); })
    camera->MoveToPosition(point);
  else
    engine::Log::Info("camera move requested; the camera cannot glide yet");
}

}  // namespace game
