#pragma once
// Small interface effects: the badge flight, a jerk animation, self-hiding objects, the
// cut-out image of the guide boxes, the frame counter and the shadow distance. Designer
// data; the effects come with the ambience code.
#include "engine/component.h"
#include "engine/ui.h"

namespace engine {
class Animator;
}

namespace game {

class ShowBadgeEffect : public engine::Behaviour<ShowBadgeEffect> {
 public:
  ShowBadgeEffect();
  engine::RectTransform* pointMe = nullptr;
  engine::RectTransform* pointTarget = nullptr;
  engine::Image* iconBadge = nullptr;
  float speedMove = 700;  // canvas units per second
  bool mesMove = false;

  void Reflect(engine::Reflector& r) override;
};

class PlayJerking : public engine::Behaviour<PlayJerking> {
 public:
  PlayJerking();
  engine::Animator* myAni = nullptr;
  void Reflect(engine::Reflector& r) override;
};

class DisableMe : public engine::Behaviour<DisableMe> {
 public:
  DisableMe();
};

// A UI image drawn with the stencil comparison that cuts the guide boxes' hole.
class CutoutMashUI : public engine::Behaviour<CutoutMashUI, engine::Image> {};

class ShowFPS : public engine::Behaviour<ShowFPS> {
 public:
  engine::Text* fpsText = nullptr;
  float deltaTime = 0;  // smoothed frame time
  void Reflect(engine::Reflector& r) override;
};

class ShadowDistance : public engine::Behaviour<ShadowDistance> {
 public:
  float shadowDistance = 2000;  // world units
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
