/*
 * Keeps, for each layer, a clip name and the fraction of it played, and advances those fractions
 * every frame. Play writes a layer directly; SetTrigger gets there through the first matching
 * transition, or else stores the trigger. Layers refer to clips by name, so Update looks up length
 * and speed afresh and SetClipSpeed also acts on a clip already running.
 */
#include "engine/animation.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace engine {

const Animator::Clip* Animator::FindClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Animator::Play(std::string_view clip, int layer, float normalizedTime) {
  if (layer < 0) return;
  if (!FindClip(clip))
    Log::Warning("Animator of " + (object() ? object()->Path() : std::string("?")) + " has no clip '" +
                 std::string(clip) + "'");
  // Layers skipped over are created with an empty clip, which Update passes by: layer 2 on an
  // animator with none makes three, with 0 and 1 idle.
  if (static_cast<int>(layers_.size()) <= layer) layers_.resize(layer + 1);
  layers_[layer] = {std::string(clip), normalizedTime};
}

void Animator::SetTrigger(std::string_view name) {
  for (const auto& t : transitions)
    if (t.trigger == name) {
      // A trigger stored earlier under this name goes too, so IsTriggerSet is false once its clip
      // starts.
      triggers_.erase(std::string(name));
      Play(t.clip, t.layer, 0);
      return;
    }
  triggers_.insert(std::string(name));
}

void Animator::ResetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

void Animator::SetClipSpeed(std::string_view clip, float clipSpeed) {
  for (auto& c : clips)
    if (c.name == clip) {
      c.speed = clipSpeed;
      return;
    }
  // An unlisted name gains a looping one-second entry, so a later Play finds it and logs no
  // warning.
  clips.push_back({std::string(clip), 1, clipSpeed, true});
}

float Animator::ClipSpeed(std::string_view clip) const {
  const Clip* c = FindClip(clip);
  return c ? c->speed : 1;
}

float Animator::ClipLength(std::string_view clip) const {
  const Clip* c = FindClip(clip);
  return c ? c->length : 1;
}

const std::string& Animator::CurrentClip(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < layerCount() ? layers_[layer].clip : kNone;
}

float Animator::NormalizedTime(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].normalizedTime : 0;
}

void Animator::Restart(const Animator& from) {
  clips = from.clips;
  transitions = from.transitions;
  defaultClip = from.defaultClip;
  speed = from.speed;
  layers_ = from.layers_;
  triggers_ = from.triggers_;
  // Comes last because Awake reads the copied defaultClip and layers; it starts the default only
  // when layer 0 is empty.
  Awake();
}

void Animator::Awake() {
  if (!defaultClip.empty() && CurrentClip(0).empty()) Play(defaultClip);
}

void Animator::Update() {
  World* w = world();
  for (auto& layer : layers_) {
    if (layer.clip.empty()) continue;
    const Clip* c = FindClip(layer.clip);
    // Keeps the division below from meeting a zero or negative length. With length 2, speed 1.5
    // and a 0.1 s frame, the layer gains 0.075.
    float length = c && c->length > 0 ? c->length : 1;
    float clipSpeed = c ? c->speed : 1;
    layer.normalizedTime += w->time().deltaTime * speed * clipSpeed / length;
    if (c && !c->loop) layer.normalizedTime = std::min(layer.normalizedTime, 1.0f);
  }
}

void Animator::Clip::Reflect(Reflector& r) {
  r.Field("name", name);
  r.Field("length", length);
  r.Field("speed", speed);
  r.Field("loop", loop);
}

void Animator::Transition::Reflect(Reflector& r) {
  r.Field("trigger", trigger);
  r.Field("clip", clip);
  r.Field("layer", layer);
}

void Animator::Reflect(Reflector& r) {
  r.Field("clips", clips);
  r.Field("transitions", transitions);
  r.Field("defaultClip", defaultClip);
  r.Field("speed", speed);
}

}  // namespace engine
