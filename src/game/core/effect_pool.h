#pragma once
// One-off effects (a fireman's or a pedestrian's poof, the bank truck's): a copy of the
// effect's template played for a few seconds, then back into its world's pool (World::Retire),
// so the next effect of that template is the same objects again instead of a fresh copy.
// Only templates made of animators and particle emitters are pooled (their state is reset to
// the template's); any other template is copied and destroyed as before.
#include "engine/math.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

// The effect at a world point under no parent, gone after `seconds` of game time; activated
// when `activate` (templates may be kept inactive), else as active as its template.
engine::Object* PlayEffect(engine::World& world, const engine::Object& templ, engine::Vec3 position,
                           engine::Quat rotation, float seconds, bool activate);

}  // namespace game
