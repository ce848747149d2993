/*
 * Turns browser events into touches and keys on the engine's injector. The html5 callbacks receive
 * the WebInput as user data, convert positions with ToScreen and pass them to the Finger, Wheel
 * and Key methods. Touches and the mouse share one map from browser ids to engine fingers, while
 * the wheel drives two reserved fingers of its own. SetMapping must follow the canvas and screen
 * sizes, or positions land in the wrong place. StepGestures has to run every frame, because the
 * wheel sends no event when it stops.
 */
#include "app/platform/web/web_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

namespace app::platform::web {
namespace {

constexpr long kMouseId = -1;           // the mouse's finger in the browser-id map
// Kept far from the low numbers FreeFinger hands out, so the wheel's pair does not collide with
// real fingers.
constexpr int kWheelFingerA = 101, kWheelFingerB = 102;
constexpr float kPinchStart = 240;      // pixels between the wheel's fingers when it begins
constexpr float kWheelStep = 0.4f;      // pixels of finger travel per wheel delta unit
constexpr int kWheelIdleEnd = 10;       // frames without wheel events before they lift

WebInput* Self(void* user) { return static_cast<WebInput*>(user); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  WebInput* self = Self(user);
  self->Gesture();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that did not change; passing those on would repeat moves or
    // lift fingers still on the canvas.
    if (!t.isChanged) continue;
    engine::Vec2 at = self->ToScreen(t.targetX, t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: self->FingerDown(t.identifier, at); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: self->FingerMove(t.identifier, at); break;
      case EMSCRIPTEN_EVENT_TOUCHEND: self->FingerUp(t.identifier, at, false); break;
      // Install registers four touch events, so what remains here is touchcancel.
      default: self->FingerUp(t.identifier, at, true); break;
    }
  }
  return EM_TRUE;  // no page scroll or zoom, and no mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  WebInput* self = Self(user);
  engine::Vec2 at = self->ToScreen(e->targetX, e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) {
    self->Gesture();
    self->mouseDown = true;
    self->FingerDown(kMouseId, at);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && self->mouseDown) {
    // Moves count only while the button is held, since a touch has no hover.
    self->FingerMove(kMouseId, at);
  } else if ((type == EMSCRIPTEN_EVENT_MOUSEUP || type == EMSCRIPTEN_EVENT_MOUSELEAVE) && self->mouseDown) {
    // Leaving the canvas ends the press, because a button released outside it would send no
    // mouseup here and the finger would stay down.
    self->mouseDown = false;
    self->FingerUp(kMouseId, at, false);
  }
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
  WebInput* self = Self(user);
  double dy = e->deltaY;
  // Brings line and page deltas to roughly pixel size: 3 lines become 120, which Wheel turns into
  // 48 pixels of finger travel.
  if (e->deltaMode == DOM_DELTA_LINE) dy *= 40;
  if (e->deltaMode == DOM_DELTA_PAGE) dy *= 400;
  self->Wheel(self->ToScreen(e->mouse.targetX, e->mouse.targetY), dy);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  WebInput* self = Self(user);
  // A held key repeats keydown; only the first press is passed on.
  if (e->repeat) return EM_FALSE;
  self->Gesture();
  self->Key(type == EMSCRIPTEN_EVENT_KEYDOWN, e->code);
  return EM_FALSE;  // the page keeps its own keys
}

}  // namespace

void WebInput::Install(const char* canvas) {
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseleave_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(canvas, this, EM_TRUE, OnWheel);
  // Keys are taken from the window because a canvas receives them only while it has focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

void WebInput::SetMapping(double cssWidth, double cssHeight, int screenWidth, int screenHeight) {
  // At least 1, because ToScreen divides by these sizes.
  cssW_ = std::max(cssWidth, 1.0);
  cssH_ = std::max(cssHeight, 1.0);
  screenW_ = std::max(screenWidth, 1);
  screenH_ = std::max(screenHeight, 1);
}

// With a 400 by 800 CSS canvas and an 800 by 1600 screen, the point (100, 200) becomes (200,
// 1200).
engine::Vec2 WebInput::ToScreen(double x, double y) const {
  // The picture fills the canvas (its buffer has the canvas' shape); the game's y is up.
  return {static_cast<float>(x / cssW_ * screenW_), static_cast<float>((1.0 - y / cssH_) * screenH_)};
}

// Returns the lowest number not in use: with fingers 0 and 1 down, lifting 0 makes the next touch
// 0 again.
int WebInput::FreeFinger() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; });
    if (!used) return id;
  }
}

void WebInput::FingerDown(long browserId, engine::Vec2 at) {
  // A second start for an id that is already down is ignored, so it keeps its finger number.
  if (!injector_ || fingers_.count(browserId)) return;
  // Fingers are numbered from 0 in the order they land, as on a phone.
  int finger = FreeFinger();
  fingers_[browserId] = finger;
  injector_->TouchBegin(finger, at);
}

void WebInput::FingerMove(long browserId, engine::Vec2 at) {
  auto it = fingers_.find(browserId);
  if (!injector_ || it == fingers_.end()) return;
  injector_->TouchMove(it->second, at);
}

void WebInput::FingerUp(long browserId, engine::Vec2 at, bool cancelled) {
  auto it = fingers_.find(browserId);
  if (it == fingers_.end()) return;
  if (injector_) {
    if (cancelled)
      injector_->TouchCancel(it->second);
    else
      injector_->TouchEnd(it->second, at);
  }
  // Erased even without an injector, so the number becomes free again.
  fingers_.erase(it);
}

void WebInput::Wheel(engine::Vec2 at, double deltaY) {
  // A wheel event is dropped while a finger or the mouse is down, so the two gestures do not mix.
  if (!injector_ || deltaY == 0 || !fingers_.empty()) return;
  engine::Vec2 a, b;
  if (!wheelPinch_) {
    wheelPinch_ = true;
    // The centre stays where the pinch began, even if the pointer moves before the fingers lift.
    pinchCentre_ = at;
    pinchDistance_ = kPinchStart;
    a = {at.x - pinchDistance_ * 0.5f, at.y};
    b = {at.x + pinchDistance_ * 0.5f, at.y};
    injector_->TouchBegin(kWheelFingerA, a);
    injector_->TouchBegin(kWheelFingerB, b);
  }
  // Wheel up (negative delta) spreads the fingers: zoom in.
  pinchDistance_ = std::clamp(pinchDistance_ - static_cast<float>(deltaY) * kWheelStep, 20.0f, 4000.0f);
  // Each event restarts the idle count. From a distance of 240, a delta of -100 spreads the
  // fingers to 280.
  wheelIdleFrames_ = 0;
  a = {pinchCentre_.x - pinchDistance_ * 0.5f, pinchCentre_.y};
  b = {pinchCentre_.x + pinchDistance_ * 0.5f, pinchCentre_.y};
  injector_->TouchMove(kWheelFingerA, a);
  injector_->TouchMove(kWheelFingerB, b);
}

void WebInput::StepGestures() {
  // The tenth call in a row without a wheel event lifts both fingers, at the positions they last
  // moved to.
  if (!wheelPinch_ || ++wheelIdleFrames_ < kWheelIdleEnd) return;
  // Cleared before the injector check, so the next wheel event starts a new pinch with its own
  // TouchBegin calls.
  wheelPinch_ = false;
  if (!injector_) return;
  injector_->TouchEnd(kWheelFingerA, {pinchCentre_.x - pinchDistance_ * 0.5f, pinchCentre_.y});
  injector_->TouchEnd(kWheelFingerB, {pinchCentre_.x + pinchDistance_ * 0.5f, pinchCentre_.y});
}

void WebInput::Key(bool down, const char* code) {
  if (!injector_) return;
  engine::Key key;
  if (!std::strcmp(code, "Escape") || !std::strcmp(code, "Backspace"))
    key = engine::Key::Escape;
  else if (!std::strcmp(code, "Space"))
    key = engine::Key::Space;
  else if (!std::strcmp(code, "Enter") || !std::strcmp(code, "NumpadEnter"))
    key = engine::Key::Enter;
  else
    return;
  if (down)
    injector_->KeyDown(key);
  else
    injector_->KeyUp(key);
}

void WebInput::Gesture() {
  if (gestured_) return;
  // Set before the callback runs, so it is called at most once.
  gestured_ = true;
  if (onFirstGesture) onFirstGesture();
}

}  // namespace app::platform::web
