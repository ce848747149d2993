#include "engine/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <tuple>

#include "engine/component.h"
#include "engine/log.h"

namespace engine {

// The bare throw rethrows the exception being handled, so its type can be told apart here. When
// this returns, the coroutine moves to its final suspend point, so Resume finds done() true and
// marks the entry stopped.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  calls_.clear();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
}

void Scheduler::Schedule(Component* target, std::string_view name, double dueTime, float rate) {
  calls_.push_back({target, std::string(name), dueTime, rate, nextOrder_++});
}

// Flags every match, since one name may be scheduled several times for a target. Entries stay in
// calls_ until Compact, which is why the pending queries skip cancelled ones.
void Scheduler::Cancel(const Component* target, std::string_view name) {
  for (auto& c : calls_)
    if (c.target == target && c.name == name) c.cancelled = true;
}

void Scheduler::CancelAll(const Component* target) {
  for (auto& c : calls_)
    if (c.target == target) c.cancelled = true;
}

bool Scheduler::IsPending(const Component* target, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.target == target && c.name == name; });
}

bool Scheduler::IsPending(const Component* target) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.cancelled && c.target == target; });
}

int Scheduler::pendingCount() const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

// Runs the routine's first stretch before returning, so the id may belong to a routine that has
// already ended. 0 means the Routine was empty; real ids begin at 1.
RoutineId Scheduler::Start(Component* owner, Routine routine, double now, int64_t frame) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  // Each entry has its own heap block: the routine may start others during Resume and make
  // routines_ reallocate, yet this entry's address holds.
  routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{nextRoutineId_++, owner, handle}));
  RoutineEntry* entry = routines_.back().get();
  RoutineId id = entry->id;
  Resume(*entry, now, frame);
  if (runDepth_ == 0) Compact();
  return id;
}

void Scheduler::Resume(RoutineEntry& entry, double now, int64_t frame) {
  ++runDepth_;
  entry.handle.resume();
  --runDepth_;
  if (entry.handle.done()) {
    entry.stopped = true;
    return;
  }
  // Read after resume(), because the co_await just reached has stored its wait in the promise.
  // WaitSeconds(2) reached at 10.5 gives resumeAt 12.5.
  const RoutineWait& wait = entry.handle.promise().wait;
  entry.suspendedFrame = frame;
  entry.resumeAt = wait.kind == RoutineWait::Kind::Seconds ? now + wait.seconds : now;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) r->stopped = true;
  if (runDepth_ == 0) Compact();
}

void Scheduler::StopAll(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->stopped = true;
  if (runDepth_ == 0) Compact();
}

bool Scheduler::IsRunning(RoutineId id) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const auto& r) { return r->id == id && !r->stopped; });
}

int Scheduler::runningCount() const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->stopped; }));
}

void Scheduler::Run(double now, int64_t frame) {
  ++runDepth_;
  // Calls: take the ones due now, scheduled before this step began; run them by due time,
  // then by scheduling order. A call may schedule, cancel or destroy: work by order number
  // and look each one up again before running it.
  uint64_t firstNewOrder = nextOrder_;
  // Buffers kept from step to step, so a step with a call due allocates nothing once warm.
  // Taken out while in use: a nested step (another world's) starts from empty ones.
  thread_local std::vector<std::tuple<double, uint64_t>> dueKept;
  thread_local std::string nameKept;
  std::vector<std::tuple<double, uint64_t>> due;
  due.swap(dueKept);
  due.clear();
  due.reserve(16);  // warmed in the first step, not in the first one that has a call due
  std::string name;
  name.swap(nameKept);
  name.reserve(31);
  for (const auto& c : calls_)
    if (!c.cancelled && c.order < firstNewOrder && c.due <= now) due.emplace_back(c.due, c.order);
  std::sort(due.begin(), due.end());
  for (const auto& [dueTime, order] : due) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&, order = order](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled) continue;
    Component* target = it->target;
    name.assign(it->name);  // a copy: the call may grow calls_ and move the names
    if (it->rate < 0) {
      it->cancelled = true;
    } else {
      // Keep the rhythm (next = due + rate); rate 0 repeats every frame.
      it->due = it->rate > 0 ? it->due + it->rate : now;
    }
    if (target->isDying()) continue;
    target->SendCall(name);  // may push to calls_: `it` is not used past this point
  }
  due.swap(dueKept);
  name.swap(nameKept);

  // Routines: each resumes at most once per step, never in the frame it suspended in.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry* r = routines_[i].get();
    if (r->stopped || r->suspendedFrame >= frame) continue;
    if (r->owner->isDying()) {
      r->stopped = true;
      continue;
    }
    const RoutineWait& wait = r->handle.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case RoutineWait::Kind::NextFrame: ready = true; break;
      case RoutineWait::Kind::Seconds: ready = now >= r->resumeAt; break;
      case RoutineWait::Kind::Until: ready = !wait.until || wait.until(); break;
    }
    if (ready) Resume(*r, now, frame);
  }
  --runDepth_;
  Compact();
}

void Scheduler::Compact() {
  if (runDepth_ > 0) return;
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
  // A partition, unlike remove_if, keeps the stopped entries intact behind the live ones, so their
  // handles can still be destroyed. Being stable, it preserves start order.
  auto dead = std::stable_partition(routines_.begin(), routines_.end(), [](const auto& r) { return !r->stopped; });
  for (auto it = dead; it != routines_.end(); ++it) (*it)->handle.destroy();
  routines_.erase(dead, routines_.end());
}

}  // namespace engine
