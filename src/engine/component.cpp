/*
 * Gives a component its enable switch, its table of calls by name, and its delayed calls and
 * routines. The last two are handed to the world's scheduler with this component as their owner.
 * Outside a world, starting one logs an error, while cancelling does nothing and asking answers
 * false. A call must be registered before it is invoked, since the name is checked when it is
 * scheduled.
 */
#include "engine/component.h"

#include <string>
#include <typeinfo>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/world.h"

namespace engine {

Component::Component() : lifeToken_(std::make_shared<int>(0)) {}

Component::~Component() = default;

// The token is new, so the copy's lifetime is told apart from the original's. Members not listed
// take their defaults, such as a null object_ and phase slots of -1.
Component::Component(const Component& other)
    : enabled_(other.enabled_), calls_(other.calls_), lifeToken_(std::make_shared<int>(0)) {}

std::string_view Component::TypeName() const {
  // The class has virtual functions, so typeid(*this) names the derived type and not Component.
  std::string_view name = ComponentRegistry::NameOf(typeid(*this));
  return name.empty() ? std::string_view(typeid(*this).name()) : name;
}

World* Component::world() const { return object_ ? object_->world() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without a world only the flag changes, as there is nothing to refresh.
  if (World* w = world()) w->RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::RegisterCall(std::string name, std::function<void(Component&)> call) {
  calls_[std::move(name)] = std::move(call);
}

bool Component::HasCall(std::string_view name) const { return calls_.find(name) != calls_.end(); }

std::vector<std::string> Component::CallNames() const {
  std::vector<std::string> names;
  for (const auto& entry : calls_) names.push_back(entry.first);
  return names;
}

bool Component::SendCall(std::string_view name) {
  auto it = calls_.find(name);
  if (it == calls_.end()) {
    Log::Error("no call named '" + std::string(name) + "' on " + std::string(TypeName()) +
               (object_ ? " of " + object_->Path() : std::string()));
    return false;
  }
  auto call = it->second;  // the call may register or replace calls
  call(*this);
  return true;
}

void Component::Invoke(std::string_view name, float delay) {
  InvokeRepeating(name, delay, -1);
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate) {
  World* w = world();
  if (!w) {
    Log::Error("Invoke('" + std::string(name) + "') on a component that is not in a world");
    return;
  }
  // Checked now, while the caller is still known, and not when the call comes due.
  if (!HasCall(name)) {
    Log::Error("Invoke of unregistered call '" + std::string(name) + "' on " + std::string(TypeName()) + " of " +
               object_->Path());
    return;
  }
  // A component being destroyed schedules nothing, and no error is logged for it.
  if (dying_) return;
  w->scheduler().Schedule(this, name, w->time().time + delay, rate);
}

void Component::CancelInvoke(std::string_view name) {
  if (World* w = world()) w->scheduler().Cancel(this, name);
}

void Component::CancelInvoke() {
  if (World* w = world()) w->scheduler().CancelAll(this);
}

bool Component::IsInvoking(std::string_view name) const {
  World* w = world();
  return w && w->scheduler().IsPending(this, name);
}

bool Component::IsInvoking() const {
  World* w = world();
  return w && w->scheduler().IsPending(this);
}

RoutineId Component::StartRoutine(Routine routine) {
  World* w = world();
  // The order matters: a non-null world means object_ is set, so it can be dereferenced after the
  // first test.
  if (!w || !object_->activeInHierarchy() || dying_) {
    Log::Error("routine not started: " + std::string(TypeName()) +
               (object_ ? " of " + object_->Path() + " is inactive or destroyed" : " is not in a world"));
    return 0;
  }
  return w->scheduler().Start(this, std::move(routine), w->time().time, w->time().frameCount);
}

void Component::StopRoutine(RoutineId id) {
  if (World* w = world()) w->scheduler().Stop(id);
}

void Component::StopAllRoutines() {
  if (World* w = world()) w->scheduler().StopAll(this);
}

}  // namespace engine
