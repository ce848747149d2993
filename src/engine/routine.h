#pragma once
// Routines: functions that pause and continue on a later frame (C++20 coroutines).
//
//   engine::Routine Building::FlashLabel() {
//     label->SetActive(true);
//     co_await engine::WaitSeconds(2);
//     label->SetActive(false);
//   }
//   ... StartRoutine(FlashLabel());
//
// A routine runs at once up to its first co_await; after that the world resumes it in the
// scheduler step of the frame. Every wait lasts at least until the next frame, so a routine
// never resumes twice in one frame. A routine belongs to the component that started it.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

struct RoutineWait {
  enum class Kind { NextFrame, Seconds, Until };
  Kind kind = Kind::NextFrame;
  float seconds = 0;            // Seconds: scaled seconds from the moment of the co_await
  std::function<bool()> until;  // Until: checked once per scheduler step
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();  // logs the error; the routine ends
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace routine_detail {
struct Await {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Resume once `seconds` of scaled time have passed (and at the earliest on the next frame).
inline routine_detail::Await WaitSeconds(float seconds) {
  return {{RoutineWait::Kind::Seconds, seconds, {}}};
}
// Resume on the next frame.
inline routine_detail::Await NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
// Resume in the first scheduler step (from the next frame on) in which the predicate holds.
inline routine_detail::Await WaitUntil(std::function<bool()> predicate) {
  return {{RoutineWait::Kind::Until, 0, std::move(predicate)}};
}

}  // namespace engine
