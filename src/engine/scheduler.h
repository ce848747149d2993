#pragma once
// Delayed and repeated calls by name, and routines, for the components of one world. The
// world runs both in step 4 of each frame: first the calls that are due (by due time, then by
// the order they were scheduled), then the routines whose wait is over (in start order).
// Calls and routines scheduled during that step wait for the next frame's step.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Component;
using RoutineId = uint64_t;

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // rate < 0: once. rate >= 0: repeating (0 = every frame).
  void Schedule(Component* target, std::string_view name, double dueTime, float rate);
  void Cancel(const Component* target, std::string_view name);
  void CancelAll(const Component* target);
  bool IsPending(const Component* target, std::string_view name) const;
  bool IsPending(const Component* target) const;
  int pendingCount() const;

  RoutineId Start(Component* owner, Routine routine, double now, int64_t frame);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineId id) const;
  int runningCount() const;

  // Step 4 of the frame.
  void Run(double now, int64_t frame);
  // Drops everything without running it (world teardown).
  void Clear();

 private:
  struct Call {
    Component* target;
    std::string name;
    double due;
    float rate;
    uint64_t order;
    bool cancelled = false;
  };
  struct RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine::Handle handle;
    double resumeAt = 0;
    int64_t suspendedFrame = 0;
    bool stopped = false;
  };
  void Resume(RoutineEntry& entry, double now, int64_t frame);
  void Compact();

  std::vector<Call> calls_;
  uint64_t nextOrder_ = 1;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutineId_ = 1;
  int runDepth_ = 0;  // > 0 while a call or routine is running: stopped routines wait to be freed
};

}  // namespace engine
