#pragma once
// Animation model: which clip plays on which layer and how far it is. The app turns it into
// motion; headless it is state that tests read.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

class Animator : public Behaviour<Animator> {
 public:
  struct Clip {
    std::string name;
    float length = 1;  // seconds
    float speed = 1;
    bool loop = true;
    void Reflect(Reflector& r);
  };
  // A trigger that starts a clip (the small state machine the content needs).
  struct Transition {
    std::string trigger;
    std::string clip;
    int layer = 0;
    void Reflect(Reflector& r);
  };
  std::vector<Clip> clips;
  std::vector<Transition> transitions;
  std::string defaultClip;  // played on layer 0 at Awake when set
  float speed = 1;

  // Unknown clips still play (length 1 s) so missing content shows up in tests, with a
  // warning in the log.
  void Play(std::string_view clip, int layer = 0, float normalizedTime = 0);
  // Starts the clip of a matching transition (consuming the trigger); otherwise the trigger
  // stays set until reset or used.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetClipSpeed(std::string_view clip, float clipSpeed);
  float ClipSpeed(std::string_view clip) const;
  float ClipLength(std::string_view clip) const;

  // "" when nothing plays on the layer.
  const std::string& CurrentClip(int layer = 0) const;
  // Fraction of the clip played; loops count up past 1, one-off clips stop at 1.
  float NormalizedTime(int layer = 0) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }

  // The state a fresh copy of `from` has after its Awake, for an animator taken from a pool
  // (World::Revive): its designer values, no triggers, the default clip from the start. The
  // lists are copied in place, so a pooled animator of the same template allocates nothing.
  void Restart(const Animator& from);

  void Awake() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  struct Layer {
    std::string clip;
    float normalizedTime = 0;
  };
  const Clip* FindClip(std::string_view name) const;
  std::vector<Layer> layers_;
  std::set<std::string, std::less<>> triggers_;
};

}  // namespace engine
