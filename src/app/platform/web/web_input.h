#pragma once
// The page's touches, mouse, wheel and keys turned into the engine's input, the way a phone
// delivers them: each finger on the canvas is one touch (several fingers pinch), the left
// mouse button is one finger, the wheel pinches about the pointer, Escape is the back key.
#include <functional>
#include <map>

#include "engine/input.h"
#include "engine/math.h"

namespace app::platform::web {

class WebInput {
 public:
  // Registers the html5 callbacks on the canvas (and keys on the window).
  void Install(const char* canvasSelector);
  void SetInjector(engine::InputInjector* injector) { injector_ = injector; }
  // The canvas' size in CSS pixels and the game's screen in pixels, for the mapping.
  void SetMapping(double cssWidth, double cssHeight, int screenWidth, int screenHeight);
  // Once per frame before the game's: lifts the wheel's fingers once it rests.
  void StepGestures();
  // Runs on the first touch, click or key: the browser lets sound start only then.
  std::function<void()> onFirstGesture;

  // Used by the callbacks.
  engine::Vec2 ToScreen(double cssX, double cssY) const;
  void FingerDown(long browserId, engine::Vec2 at);
  void FingerMove(long browserId, engine::Vec2 at);
  void FingerUp(long browserId, engine::Vec2 at, bool cancelled);
  void Wheel(engine::Vec2 at, double deltaY);
  void Key(bool down, const char* code);
  void Gesture();
  bool mouseDown = false;

 private:
  int FreeFinger() const;

  engine::InputInjector* injector_ = nullptr;
  double cssW_ = 1, cssH_ = 1;
  int screenW_ = 1, screenH_ = 1;
  std::map<long, int> fingers_;  // browser touch id -> engine finger id
  bool gestured_ = false;
  // Wheel pinch: two fingers about `pinchCentre_`, `pinchDistance_` apart.
  bool wheelPinch_ = false;
  engine::Vec2 pinchCentre_;
  float pinchDistance_ = 0;
  int wheelIdleFrames_ = 0;
};

}  // namespace app::platform::web
