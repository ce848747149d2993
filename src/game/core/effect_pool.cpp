#include "game/core/effect_pool.h"

#include <memory>
#include <vector>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/render_model.h"
#include "engine/world.h"

namespace game {

namespace {

// The world's parked effects, by the template each was copied from (some still playing: the
// world retires them at their end).
struct EffectPool {
  struct Entry {
    const engine::Object* templ;
    engine::Object* effect;
    std::weak_ptr<const void> alive;  // expires if the effect is freed before it retires
  };
  std::vector<Entry> entries;
};

// Whether every component of the tree is one whose state a reset can make a fresh copy's.
bool Poolable(const engine::Object& o) {
  for (int i = 0; i < o.ComponentCount(); ++i) {
    const engine::Component* c = o.ComponentAt(i);
    if (!c->Is<engine::Animator>() && !c->Is<engine::ParticleEmitter>()) return false;
  }
  for (int i = 0; i < o.ChildCount(); ++i)
    if (!Poolable(*o.Child(i))) return false;
  return true;
}

// The components of `o` as a copy of `from` has them (same tree, same components).
bool ResetLike(engine::Object& o, const engine::Object& from) {
  if (o.ComponentCount() != from.ComponentCount()) return false;
  for (int i = 0; i < o.ComponentCount(); ++i) {
    engine::Component* c = o.ComponentAt(i);
    const engine::Component* f = from.ComponentAt(i);
    if (auto* ani = c->As<engine::Animator>()) {
      const auto* fa = f->As<engine::Animator>();
      if (fa == nullptr) return false;
      ani->Restart(*fa);
    } else if (auto* em = c->As<engine::ParticleEmitter>()) {
      const auto* fe = f->As<engine::ParticleEmitter>();
      if (fe == nullptr) return false;
      em->kind = fe->kind;
      em->count = fe->count;
      em->intensity = fe->intensity;
      em->size = fe->size;
      em->spread = fe->spread;
      em->offset = fe->offset;
      em->target = fe->target;
      em->emitting = fe->emitting;
      em->startTime = fe->startTime;
      em->duration = fe->duration;
    } else {
      return false;
    }
    c->SetEnabled(f->enabled());
  }
  for (int i = 0; i < o.ChildCount(); ++i)
    if (!ResetLike(*o.Child(i), *from.Child(i))) return false;
  return true;
}

}  // namespace

engine::Object* PlayEffect(engine::World& world, const engine::Object& templ, engine::Vec3 position,
                           engine::Quat rotation, float seconds, bool activate) {
  EffectPool& pool = world.Extension<EffectPool>();
  for (size_t i = 0; i < pool.entries.size(); ++i) {
    EffectPool::Entry entry = pool.entries[i];
    if (entry.alive.expired()) {
      pool.entries.erase(pool.entries.begin() + static_cast<long>(i--));
      continue;
    }
    if (entry.templ != &templ || !world.IsRetired(entry.effect)) continue;
    engine::DeferLifecycle batch(world);
    if (world.Revive(entry.effect, templ) == nullptr || !ResetLike(*entry.effect, templ)) {
      // Not shaped like its template any more: the effect is left to the world.
      pool.entries.erase(pool.entries.begin() + static_cast<long>(i));
      break;
    }
    entry.effect->SetPosition(position);
    entry.effect->SetRotation(rotation);
    if (activate) entry.effect->SetActive(true);
    world.Retire(entry.effect, seconds);
    return entry.effect;
  }
  engine::Object* effect = world.Instantiate(templ, position, rotation);
  if (activate) effect->SetActive(true);
  if (Poolable(templ)) {
    pool.entries.push_back({&templ, effect, effect->lifeToken()});
    world.Retire(effect, seconds);
  } else {
    world.Destroy(effect, seconds);
  }
  return effect;
}

}  // namespace game
