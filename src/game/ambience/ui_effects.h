#pragma once
// Small interface effects: the badge flight, a jerk animation, self-hiding objects, the
// cut-out image of the guide boxes, the frame counter and the shadow distance.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace engine {
class Animator;
}

namespace game {

// A won city badge that pops up, then flies to the badge slot and hands it its picture.
class ShowBadgeEffect : public engine::Behaviour<ShowBadgeEffect> {
 public:
  ShowBadgeEffect();
  engine::RectTransform* pointMe = nullptr;
  engine::RectTransform* pointTarget = nullptr;
  engine::Image* iconBadge = nullptr;
  float speedMove = 700;  // canvas units per second
  bool mesMove = false;

  // Right after the badge is copied from its template, with the city's badge picture.
  void CallStart(const std::string& iconBadgeShow);
  // The flight, started when the "Show" clip has played.
  void SetMove();
  void Update() override;
  void Reflect(engine::Reflector& r) override;

 private:
  bool waitShow = false;  // "Show" plays; the flight follows when it ends
};

// An occasional twitch of an animated figure, every 30-59 s.
class PlayJerking : public engine::Behaviour<PlayJerking> {
 public:
  PlayJerking();
  engine::Animator* myAni = nullptr;
  void OnEnable() override;
  void PlayJerk();
  void Reflect(engine::Reflector& r) override;

 private:
  void ScheduleJerk();
};

class DisableMe : public engine::Behaviour<DisableMe> {
 public:
  DisableMe();
  void DisableMeNow();
};

// A UI image drawn everywhere except inside the mask it sits under: the overlay with a hole
// of the guide boxes. Its material is the image's with the not-equal stencil comparison.
class CutoutMashUI : public engine::Behaviour<CutoutMashUI, engine::Image> {
 public:
  static constexpr int kStencilNotEqual = 6;
  CutoutMashUI() { stencilComparison = kStencilNotEqual; }
  // The content may carry the image's own value; the cut-out always draws not-equal.
  void Awake() override { stencilComparison = kStencilNotEqual; }
};

// A wallet counter that counts up to a bigger balance over a moment instead of jumping to
// it; a smaller balance shows at once. Only the text's displayText changes: its text keeps
// the true short form, which scripts, dumps and the balance player read.
class CountUpAmount : public engine::Behaviour<CountUpAmount> {
 public:
  engine::Text* counter = nullptr;  // null: the Text on its own object
  int currency = 0;                 // 0 money, 1 gold, 2 diamonds
  float seconds = 0.7f;
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

 private:
  std::string from_, to_, now_;
  float elapsed_ = 0;
  bool counting_ = false;
};

// The hole in a guide box's veil: each frame it takes the screen rectangle of the control the
// step points at, so the cut-out under it leaves that control at full brightness wherever
// it moves (a building's label follows the city). Found by path, as quest rows are made at
// run time; with no target, or one that is hidden, the hole closes and the veil is whole.
class TutorialFocus : public engine::Behaviour<TutorialFocus> {
 public:
  std::string target;   // object path of the control, e.g. "Canvas/HUD/CallButton"
  float padding = 14;   // canvas units round the control
  engine::RectTransform* frame = nullptr;  // placed like the hole: the pulsing ring over the veil
  // The pointing hand, set beside the hole (never on it): above it pointing down, or below
  // pointing up when there is no room above. Null: the hand stays where the content put it.
  engine::RectTransform* hand = nullptr;
  float handGap = 6;  // canvas units between the fingertip and the hole
  // The box's text bubble: kept where the content put it unless it would cover the hole or
  // the hand, then moved just past them, to the side with room.
  engine::RectTransform* bubble = nullptr;
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;
};

// A UI element that moves into place each time it is shown: from `fromOffset` (canvas units
// off its content place), `fromAngle` degrees and `fromScale` to `toOffset`, `toAngle` and
// `toScale`, over `duration` seconds after `delay`, eased out with a little overshoot. The
// opened loot box's lid flies up with it and the cards rise out of the box.
class UiMotion : public engine::Behaviour<UiMotion> {
 public:
  engine::Vec2 fromOffset, toOffset;
  float fromAngle = 0, toAngle = 0;
  float fromScale = 1, toScale = 1;
  float delay = 0;
  float duration = 0.4f;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void Apply(float t);
  engine::Vec2 home_;  // the content's place, kept while the motion runs
  bool moving_ = false;
  double startTime_ = 0;
};

class ShowFPS : public engine::Behaviour<ShowFPS> {
 public:
  engine::Text* fpsText = nullptr;
  float deltaTime = 0;  // smoothed frame time
  void Update() override;
  void Reflect(engine::Reflector& r) override;
};

class ShadowDistance : public engine::Behaviour<ShadowDistance> {
 public:
  float shadowDistance = 2000;  // world units
  void Awake() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
