#pragma once
// The steering rule trucks and firemen share: each frame turn towards the target by at most
// frame time x 300 x speed / 5 degrees, then move along the own facing by speed x frame time.
#include <cmath>

#include "engine/math.h"
#include "engine/object.h"

namespace game {

// A waypoint or slot counts as reached within this distance.
inline constexpr float kWaypointReach = 0.2f;

// Turning at 300 x speed / 5 degrees per second while moving at speed, the tightest circle
// has the same radius at every speed: 180 / (60 pi) units.
inline constexpr float kTurningRadius = 3.0f / 3.14159265f;

// True when the target lies, seen from above, inside one of the two tightest circles the
// object can drive from where it stands and faces: such a point can never be reached by
// turning while moving; the mover only circles round it.
inline bool InsideTurningCircle(const engine::Object& self, engine::Vec3 target) {
  const engine::Vec3 f = self.forward();
  engine::Vec3 side{f.z, 0, -f.x};
  const float length = std::sqrt(side.x * side.x + side.z * side.z);
  if (length <= 0) return false;
  side = side * (kTurningRadius / length);
  const engine::Vec3 p = self.position();
  for (const engine::Vec3 centre : {p + side, p - side}) {
    const float dx = target.x - centre.x, dz = target.z - centre.z;
    if (dx * dx + dz * dz < kTurningRadius * kTurningRadius) return true;
  }
  return false;
}

// turnOnTheSpot: when, after this frame's turn, the target is inside a turning circle, the
// mover turns without moving this frame instead of circling the target for ever.
inline void SteerTowards(engine::Object& self, engine::Vec3 target, float speed, float dt,
                         bool turnOnTheSpot = false) {
  const engine::Vec3 direction = target - self.position();
  if (engine::Dot(direction, direction) > 0) {
    const engine::Quat look = engine::LookRotation(direction);
    const engine::Quat now = self.rotation();
    if (!(now == look)) self.SetRotation(engine::RotateTowards(now, look, dt * 300.0f * speed / 5.0f));
  }
  if (turnOnTheSpot && InsideTurningCircle(self, target)) return;
  self.SetPosition(self.position() + self.forward() * (speed * dt));
}

}  // namespace game
