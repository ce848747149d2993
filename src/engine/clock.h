#pragma once
// Local wall-clock time, injectable so tests and scripts can move it.
//
// NowLocal() is whole seconds since 1970-01-01 00:00 *in local time*: the UTC epoch seconds
// plus the local UTC offset at that moment. Differences between two readings are elapsed
// seconds (apart from daylight-saving jumps, which the game tolerates).
#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowLocal() = 0;
};

class SystemClock : public Clock {
 public:
  int64_t NowLocal() override;
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t now = 0) : now_(now) {}
  int64_t NowLocal() override { return now_; }
  void Set(int64_t now) { now_ = now; }
  void Advance(int64_t seconds) { now_ += seconds; }

 private:
  int64_t now_;
};

}  // namespace engine
