#pragma once
// The steering rule trucks and firemen share: each frame turn towards the target by at most
// frame time x 300 x speed / 5 degrees, then move along the own facing by speed x frame time.
#include "engine/math.h"
#include "engine/object.h"

namespace game {

// A waypoint or slot counts as reached within this distance.
inline constexpr float kWaypointReach = 0.2f;

inline void SteerTowards(engine::Object& self, engine::Vec3 target, float speed, float dt) {
  const engine::Vec3 direction = target - self.position();
  if (engine::Dot(direction, direction) > 0) {
    const engine::Quat look = engine::LookRotation(direction);
    const engine::Quat now = self.rotation();
    if (!(now == look)) self.SetRotation(engine::RotateTowards(now, look, dt * 300.0f * speed / 5.0f));
  }
  self.SetPosition(self.position() + self.forward() * (speed * dt));
}

}  // namespace game
