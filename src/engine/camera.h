#pragma once
// Orthographic camera. Its object's world position and rotation are the view: the scene tilts
// the object to look down on the x–z ground (e.g. 50° about x). Viewport coordinates run
// 0 … 1 across the view from the lower-left corner; screen coordinates are pixels of
// world.screen() with (0, 0) at the lower-left; z of a viewport or screen point is the depth
// in world units along the camera's forward from its position.
#include <optional>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera : public Behaviour<Camera> {
 public:
  float orthographicSize = 5;  // half the view height, world units
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.2f, 0.25f, 0.3f, 1};

  // Width over height of the world's screen (1 when the screen has no size).
  float aspect() const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // Where the ray through a screen point meets the ground plane y = groundY; none when the
  // camera looks parallel to the ground or away from it.
  std::optional<Vec3> ScreenPointToGround(Vec2 screen, float groundY = 0) const;
  // Inside the view and between the clip planes.
  bool IsVisible(Vec3 world) const;
  // Any part of the box inside the view (tested on the box's corners' screen extent).
  bool IsVisible(const Bounds& bounds) const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
};

}  // namespace engine
