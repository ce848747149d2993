#pragma once
// Input as the game reads it: a snapshot taken in step 1 of each frame from the events that
// the app, a script or a test queued through InputInjector since the previous frame.
// Positions are screen pixels, (0, 0) at the lower-left corner, y up.
//
// Touches also drive the mouse (the first finger down acts as mouse button 0), so code that
// reads the pointer works the same with a finger or a mouse.
//
// Each frame shows at most one phase change per finger, mouse button or key: when a queue
// holds a press and its release, the release (and everything queued after it) waits for the
// next frame, as it would with a real finger at frame rate. Moves are merged.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// The phone's back button arrives as Escape.
enum class Key { Escape, Space, Enter, Left, Right, Up, Down, Plus, Minus, Count };

struct InputEvent {
  enum class Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, PointerDown, PointerMove, PointerUp, Scroll, KeyDown, KeyUp };
  Kind kind;
  int id = 0;  // finger id, mouse button or Key
  Vec2 position;
  float amount = 0;  // scroll
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }

  Vec2 mousePosition() const { return mousePosition_; }
  bool GetMouseButtonDown(int button) const { return Valid(button) && mouseDown_[button]; }
  bool GetMouseButton(int button) const { return Valid(button) && mouseHeld_[button]; }
  bool GetMouseButtonUp(int button) const { return Valid(button) && mouseUp_[button]; }
  float mouseScrollDelta() const { return scroll_; }

  bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
  bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
  bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }

  // Whether the pointer (mouse, or the given finger) is over a UI element that takes rays
  // this frame: the camera code uses it to leave touches on panels alone.
  bool IsPointerOverUi() const { return mouseOverUi_; }
  bool IsPointerOverUi(int fingerId) const { return fingersOverUi_.count(fingerId) > 0; }

  // Step 1 of the frame (World calls it). Consumes the queued events.
  void Snapshot();
  // Written by the UI step right after Snapshot.
  void SetPointerOverUi(bool mouse, std::set<int> fingers) {
    mouseOverUi_ = mouse;
    fingersOverUi_ = std::move(fingers);
  }
  void Queue(const InputEvent& event) {
    if (observer_) observer_(event);
    queue_.push_back(event);
  }
  // Sees every event as it is queued (a session being recorded); none by default.
  void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }
  int queuedCount() const { return static_cast<int>(queue_.size()); }

 private:
  static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }
  static int Index(Key key) { return static_cast<int>(key); }
  void Apply(const InputEvent& e);

  std::deque<InputEvent> queue_;
  std::vector<Touch> touches_;
  int primaryFinger_ = -1;  // the finger that drives the mouse
  Vec2 mousePosition_;
  std::array<bool, kMouseButtons> mouseDown_{}, mouseHeld_{}, mouseUp_{};
  float scroll_ = 0;
  std::array<bool, static_cast<int>(Key::Count)> keyDown_{}, keyHeld_{}, keyUp_{};
  bool mouseOverUi_ = false;
  std::set<int> fingersOverUi_;
  std::function<void(const InputEvent&)> observer_;
};

// The one way input gets in: the app, scripts and tests all queue the same events.
class InputInjector {
 public:
  explicit InputInjector(Input& input) : input_(input) {}
  void TouchBegin(int fingerId, Vec2 position) { Push(InputEvent::Kind::TouchBegin, fingerId, position); }
  void TouchMove(int fingerId, Vec2 position) { Push(InputEvent::Kind::TouchMove, fingerId, position); }
  void TouchEnd(int fingerId, Vec2 position) { Push(InputEvent::Kind::TouchEnd, fingerId, position); }
  void TouchCancel(int fingerId) { Push(InputEvent::Kind::TouchCancel, fingerId, {}); }
  void PointerDown(Vec2 position, int button = 0) { Push(InputEvent::Kind::PointerDown, button, position); }
  void PointerMove(Vec2 position) { Push(InputEvent::Kind::PointerMove, 0, position); }
  void PointerUp(Vec2 position, int button = 0) { Push(InputEvent::Kind::PointerUp, button, position); }
  void Scroll(float amount) { input_.Queue({InputEvent::Kind::Scroll, 0, {}, amount}); }
  void KeyDown(Key key) { Push(InputEvent::Kind::KeyDown, static_cast<int>(key), {}); }
  void KeyUp(Key key) { Push(InputEvent::Kind::KeyUp, static_cast<int>(key), {}); }
  // Press and release (the release shows on the frame after the press).
  void KeyPress(Key key) {
    KeyDown(key);
    KeyUp(key);
  }

 private:
  void Push(InputEvent::Kind kind, int id, Vec2 position) { input_.Queue({kind, id, position, 0}); }
  Input& input_;
};

}  // namespace engine
