#pragma once
// Registration of the scene components whose designer data the default content needs.
#include <initializer_list>

#include "engine/component.h"

namespace game {

// Registers every content component of the buildings, cities, staff, rewards, ads and
// ambience folders with the engine's component registry (the roads' and the fire response's
// come with RegisterFireComponents). Idempotent.
void RegisterContentComponents();

// Registers `names` as calls that do nothing yet, so content can bind its buttons to a panel
// whose behaviour lands later; the behaviour re-registers the same names with real methods.
void RegisterPendingCalls(engine::Component& component, std::initializer_list<const char*> names);

}  // namespace game
