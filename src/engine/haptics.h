#pragma once
// Short vibrations the game asks for (a collect, a fire put out, a reward). A backend makes
// them felt where the device has a motor (the browser's vibration call); without one they are
// only recorded, so tests and the dump can see what a phone would have felt.
#include <cstddef>
#include <deque>

namespace engine {

struct HapticPulse {
  int milliseconds = 0;
  double time = 0;  // world time of the request
};

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

class Haptics {
 public:
  static constexpr size_t kHistoryLimit = 256;
  // nullptr: nothing is felt (desktop, headless). The backend must outlive its use.
  void SetBackend(HapticsBackend* backend) { backend_ = backend; }
  // Pulses of 0 ms or less are ignored; long ones are cut to a second.
  void Pulse(int milliseconds, double time);
  const std::deque<HapticPulse>& history() const { return history_; }

 private:
  HapticsBackend* backend_ = nullptr;
  std::deque<HapticPulse> history_;
};

}  // namespace engine
