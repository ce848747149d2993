/*
 * Converts points between world, viewport and screen space for an orthographic view set by the
 * object's position and rotation. Viewport space is the middle step: pixels scale to and from it
 * by the screen size, and world points reach it through the object's inverse rotation. The
 * visibility tests and the ground pick build on these conversions. Enabling and disabling also
 * claims and releases the world's main camera slot.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace engine {

float Camera::aspect() const {
  World* w = world();
  if (!w || w->screen().width <= 0 || w->screen().height <= 0) return 1;
  return static_cast<float>(w->screen().width) / static_cast<float>(w->screen().height);
}

Vec3 Camera::WorldToViewportPoint(Vec3 p) const {
  Vec3 local = object()->rotation().Inverse() * (p - object()->position());
  // The floor keeps the divisions below from dividing by zero. With size 5 and aspect 2, a local x
  // of 10 gives 10 / 20 + 0.5 = 1, the right edge.
  float halfHeight = std::max(orthographicSize, 1e-6f);
  float halfWidth = halfHeight * aspect();
  return {local.x / (2 * halfWidth) + 0.5f, local.y / (2 * halfHeight) + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  float halfHeight = orthographicSize;
  float halfWidth = halfHeight * aspect();
  Vec3 local{(v.x - 0.5f) * 2 * halfWidth, (v.y - 0.5f) * 2 * halfHeight, v.z};
  return object()->position() + object()->rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  const Screen& screen = world()->screen();
  float w = std::max(screen.width, 1), h = std::max(screen.height, 1);
  return {s.x / w, s.y / h, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  const Screen& screen = world()->screen();
  return {v.x * screen.width, v.y * screen.height, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

std::optional<Vec3> Camera::ScreenPointToGround(Vec2 screen, float groundY) const {
  // In an orthographic view every ray runs along the camera's forward.
  Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, 0});
  Vec3 direction = object()->forward();
  if (std::fabs(direction.y) < 1e-6f) return std::nullopt;
  // Solves origin.y + t * direction.y = groundY. From y 10 with direction.y -0.5 and ground 0, t
  // is 20; a negative t means the ground lies behind the camera plane.
  float t = (groundY - origin.y) / direction.y;
  if (t < 0) return std::nullopt;
  return origin + direction * t;
}

bool Camera::IsVisible(Vec3 p) const {
  Vec3 v = WorldToViewportPoint(p);
  return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z >= nearClip && v.z <= farClip;
}

bool Camera::IsVisible(const Bounds& b) const {
  float minX = kInfinity, minY = kInfinity, minZ = kInfinity;
  float maxX = -kInfinity, maxY = -kInfinity, maxZ = -kInfinity;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the sign on each axis, so 0 to 7 visits all eight corners.
    Vec3 corner{b.center.x + (i & 1 ? b.extents.x : -b.extents.x), b.center.y + (i & 2 ? b.extents.y : -b.extents.y),
                b.center.z + (i & 4 ? b.extents.z : -b.extents.z)};
    Vec3 v = WorldToViewportPoint(corner);
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
  }
  // Comparing extents lets a box that covers the whole view pass although no corner is inside it.
  return maxX >= 0 && minX <= 1 && maxY >= 0 && minY <= 1 && maxZ >= nearClip && minZ <= farClip;
}

void Camera::OnEnable() {
  // An enabled camera takes the slot only when it is empty, so it does not displace the current
  // one.
  if (world()->mainCamera() == nullptr) world()->SetMainCamera(this);
}

void Camera::OnDisable() {
  if (world()->mainCamera() == this) world()->SetMainCamera(nullptr);
}

void Camera::Reflect(Reflector& r) {
  r.Field("orthographicSize", orthographicSize);
  r.Field("nearClip", nearClip);
  r.Field("farClip", farClip);
  r.Field("backgroundColor", backgroundColor);
}

}  // namespace engine
