/*
 * Turns the queue of raw input events into the state the game reads during one frame. Snapshot
 * clears what lasted a single frame, then feeds queued events to Apply in order, until the queue
 * is empty or an event would change the same finger, button or key a second time. Touches and
 * mouse events share the mouse state, with primaryFinger_ naming the finger that currently acts as
 * button 0.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

namespace {
using Kind = InputEvent::Kind;
bool IsTouch(Kind k) { return k == Kind::TouchBegin || k == Kind::TouchMove || k == Kind::TouchEnd || k == Kind::TouchCancel; }
// Moves and scrolls are merged without limit; the other kinds count against the limit of one
// change per frame.
bool ChangesPhase(Kind k) { return k != Kind::TouchMove && k != Kind::PointerMove && k != Kind::Scroll; }
}  // namespace

void Input::Snapshot() {
  // Only the down and up flags are cleared; the held flags last until a release arrives.
  mouseDown_ = {};
  mouseUp_ = {};
  keyDown_ = {};
  keyUp_ = {};
  scroll_ = 0;
  // Fingers lifted last frame are gone; the rest hold still unless an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // One phase change per finger / button / key per frame; a second one waits (with all
  // events after it, to keep their order) for the next frame.
  std::set<int> fingersChanged, buttonsChanged, keysChanged;
  while (!queue_.empty()) {
    const InputEvent& e = queue_.front();
    if (ChangesPhase(e.kind)) {
      bool conflict = false;
      if (IsTouch(e.kind)) {
        conflict = fingersChanged.count(e.id) > 0;
        // A touch that presses or releases the simulated mouse button.
        bool drivesMouse = e.kind == Kind::TouchBegin ? primaryFinger_ == -1 : primaryFinger_ == e.id;
        // If finger 1 lifts and finger 2 lands in the same queue, the lift uses up button 0, so
        // the landing waits a frame and the release and the new press stay visible separately.
        if (drivesMouse && buttonsChanged.count(0)) conflict = true;
        if (!conflict) {
          fingersChanged.insert(e.id);
          if (drivesMouse) buttonsChanged.insert(0);
        }
      } else if (e.kind == Kind::PointerDown || e.kind == Kind::PointerUp) {
        conflict = buttonsChanged.count(e.id) > 0;
        if (!conflict) buttonsChanged.insert(e.id);
      } else {
        conflict = keysChanged.count(e.id) > 0;
        if (!conflict) keysChanged.insert(e.id);
      }
      // The event stays at the front of the queue, and the next Snapshot starts with empty sets
      // and accepts it.
      if (conflict) break;
    }
    // Apply runs before the next event is examined because the check above reads primaryFinger_,
    // and before pop_front because e refers into the queue.
    Apply(e);
    queue_.pop_front();
  }
}

void Input::Apply(const InputEvent& e) {
  auto find = [&](int id) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; });
    return it == touches_.end() ? nullptr : &*it;
  };
  auto moveTo = [](Touch& t, Vec2 position) {
    // Deltas add up over a frame: moves from x 10 to 14 and then to 20 leave a delta of 10.
    t.deltaPosition += position - t.position;
    t.position = position;
  };
  switch (e.kind) {
    case Kind::TouchBegin: {
      if (find(e.id) != nullptr) break;  // already down: ignore the repeat
      touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
      if (primaryFinger_ == -1) {
        primaryFinger_ = e.id;
        mousePosition_ = e.position;
        mouseDown_[0] = mouseHeld_[0] = true;
      }
      break;
    }
    case Kind::TouchMove: {
      Touch* t = find(e.id);
      if (t == nullptr) break;
      moveTo(*t, e.position);
      // A touch that began this frame stays Began even if it also moved, so the game doesn't miss
      // the start.
      if (t->phase == TouchPhase::Stationary && !(t->deltaPosition == Vec2{})) t->phase = TouchPhase::Moved;
      if (primaryFinger_ == e.id) mousePosition_ = e.position;
      break;
    }
    case Kind::TouchEnd:
    case Kind::TouchCancel: {
      Touch* t = find(e.id);
      if (t == nullptr) break;
      // A cancel carries no real position (the injector queues a zero one), so the touch keeps its
      // last place.
      if (e.kind == Kind::TouchEnd) moveTo(*t, e.position);
      t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      if (primaryFinger_ == e.id) {
        // Another finger that is already down does not take over the mouse; the next TouchBegin
        // does.
        primaryFinger_ = -1;
        mousePosition_ = t->position;
        mouseUp_[0] = true;
        mouseHeld_[0] = false;
      }
      break;
    }
    case Kind::PointerDown:
      if (!Valid(e.id)) break;
      mousePosition_ = e.position;
      mouseDown_[e.id] = mouseHeld_[e.id] = true;
      break;
    case Kind::PointerMove: mousePosition_ = e.position; break;
    case Kind::PointerUp:
      if (!Valid(e.id)) break;
      mousePosition_ = e.position;
      mouseUp_[e.id] = true;
      mouseHeld_[e.id] = false;
      break;
    case Kind::Scroll: scroll_ += e.amount; break;
    case Kind::KeyDown:
      // The id indexes the key arrays directly, so a value outside the enum is dropped here.
      if (e.id < 0 || e.id >= static_cast<int>(Key::Count)) break;
      keyDown_[e.id] = keyHeld_[e.id] = true;
      break;
    case Kind::KeyUp:
      if (e.id < 0 || e.id >= static_cast<int>(Key::Count)) break;
      keyUp_[e.id] = true;
      keyHeld_[e.id] = false;
      break;
  }
}

}  // namespace engine
