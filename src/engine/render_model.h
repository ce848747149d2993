#pragma once
// Render models: what the world looks like, as plain data on scene objects. Game components
// write them when their state changes (a building burns, a truck turns gold, a fireman starts
// to spray); the app's renderer reads only these, the UI model and the camera, so it never
// needs to know a game type. Headless they are state that tests read.
//
// Placement always comes from the object's world transform, so moving things need no writes.
// Time-driven looks (particles, figure poses, flying coins) are pure functions of the world
// time and a start time, so drawing a frame changes nothing and allocates no state.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

class Animator;
class RectTransform;
class World;

// A generated mesh by name ("building/bakery", "truck", "tree"), made by the app from the
// recipes in content. The mesh is built in a box of 1 × 1 × 1 standing on y = 0; `size`
// stretches it and `offset` moves its foot, both in the object's own space.
class MeshModel : public Behaviour<MeshModel> {
 public:
  using WorldListed = MeshModel;  // the renderer draws the enabled ones
  std::string mesh;
  // The recipe's colour set: "" (its own), "clean", "burnt", "light", "gold", ...
  std::string material;
  Color tint = Color::White();  // multiplies the recipe's main colour (walls, body)
  Vec3 size = Vec3::One();
  Vec3 offset;
  std::string sign;      // a sprite shown on the recipe's sign, e.g. the building's icon
  bool shadow = false;   // a soft blob under it: things that move
  bool lightsOn = false; // lamps, light bars and neon signs are lit
  int variant = 0;       // small differences between copies (window patterns)
  void Reflect(Reflector& r) override;
};

// A camera-facing picture, standing on its object's point.
class Billboard : public Behaviour<Billboard> {
 public:
  using WorldListed = Billboard;  // the renderer draws the enabled ones
  std::string sprite;
  Vec2 size{1, 1};
  Color tint = Color::White();
  float bobHeight = 0;  // bobs up and down by this much, once a second or so
  void Reflect(Reflector& r) override;
};

// What a jointed figure is doing; its Animator's clip picks it through `motions`.
enum class Motion { idle = 0, walk = 1, run = 2, spray = 3, cheer = 4 };

// Angles in radians of a figure's joints, forwards positive; `bob` lifts the whole figure.
struct FigurePose {
  float hipLeft = 0, hipRight = 0;
  float kneeLeft = 0, kneeRight = 0;
  float shoulderLeft = 0, shoulderRight = 0;
  float elbowLeft = 0, elbowRight = 0;
  float lean = 0;  // the body tips forwards while running
  float bob = 0;   // world units
};

// A small jointed character: legs, arms, body, head and hat, posed from the clip its
// Animator plays. `height` is in world units before the object's scale.
class Figure : public Behaviour<Figure> {
 public:
  using WorldListed = Figure;  // the renderer draws the enabled ones
  struct ClipMotion {
    std::string clip;
    Motion motion = Motion::idle;
    void Reflect(Reflector& r);
  };
  std::string look = "walker";  // "fireman", "walker"
  Color shirt{0.26f, 0.65f, 0.96f, 1};
  Color trousers{0.22f, 0.28f, 0.31f, 1};
  Color hat{0.36f, 0.25f, 0.22f, 1};
  Color skin{0.96f, 0.8f, 0.65f, 1};
  float height = 1.6f;
  Animator* animator = nullptr;  // null: the object's own Animator, if any
  std::vector<ClipMotion> motions;
  bool shadow = true;

  // The motion of the clip playing on layer 0 (idle when nothing plays or it is unlisted).
  Motion CurrentMotion() const;
  // The pose at `time` seconds; each figure's phase is offset by `phase` so a crowd does not
  // step in lockstep.
  FigurePose Pose(double time, float phase = 0) const;
  void Reflect(Reflector& r) override;
};

FigurePose PoseOf(Motion motion, double time, float phase);

// One particle of an emitter at a moment: where, how big, what colour, how far turned.
struct Particle {
  Vec3 position;
  float size = 0;
  Color color;
  float spin = 0;
};

enum class ParticleKind { fire = 0, smoke = 1, water = 2, confetti = 3, sparks = 4, poof = 5 };

// Particles that rise, fall or fly from the object's point. Each particle's life is a pure
// function of the time, so the renderer samples them without keeping any state.
class ParticleEmitter : public Behaviour<ParticleEmitter> {
 public:
  using WorldListed = ParticleEmitter;  // the renderer draws the enabled ones
  ParticleKind kind = ParticleKind::fire;
  int count = 12;          // particles alive at once at full intensity
  float intensity = 1;     // 0..1: a fire grows and shrinks with it; 0 emits nothing
  float size = 1;          // world units of a particle at full size
  float spread = 1;        // radius of the area they start from
  Vec3 offset;             // world units from the object's point to where they start
  Vec3 target;             // water: the world point the jet lands on
  bool emitting = true;
  double startTime = 0;    // world time of OnEnable; one-off kinds (confetti, poof) play once
  float duration = 0;      // one-off kinds: seconds; 0 loops for ever

  void OnEnable() override;
  void Reflect(Reflector& r) override;
};

// The emitter's particles at world time `now`, appended to `out`. An emitter that does not
// emit, or a one-off one past its duration, adds none.
void SampleParticles(const ParticleEmitter& emitter, double now, std::vector<Particle>& out);

// A short text in the world ("+$40"), drawn over the scene at its object's point on screen;
// it rises and fades over `life` seconds from its start.
class WorldText : public Behaviour<WorldText> {
 public:
  using WorldListed = WorldText;  // the renderer draws the enabled ones
  std::string text;
  Color color{1, 0.88f, 0.4f, 1};
  float fontSize = 44;   // pixels at the canvas's reference size
  float rise = 120;      // pixels over its life
  float life = 1;        // seconds; 0 stays
  double startTime = 0;  // world time of OnEnable
  void OnEnable() override;
  void Reflect(Reflector& r) override;
};

// Coins that burst from a point on screen and fly to a UI target (the money counter), the
// amount rising where they started. Drawn in the UI pass.
class CoinBurst : public Behaviour<CoinBurst> {
 public:
  using WorldListed = CoinBurst;  // the renderer draws the enabled ones
  Vec2 from;                   // screen pixels, origin lower-left
  RectTransform* to = nullptr; // null: they fly up off the top
  std::string amount;          // "+$40"
  int coins = 8;
  float duration = 1.1f;
  double startTime = 0;        // world time of OnEnable
  void OnEnable() override;
  void Reflect(Reflector& r) override;
  // Where coin `i` is at `now` on screen, and whether it is still flying.
  bool CoinAt(int i, double now, Vec2 target, Vec2& at, float& scale) const;
};

// Where the UI pass draws the screen effects (coin bursts, tap ripples and speed lines): over
// what comes before this object in its canvas (the HUD), under what comes after it (the
// panels), so an effect never covers an open panel's text. Without one they go on top.
class EffectsLayer : public Behaviour<EffectsLayer> {
 public:
  void Reflect(Reflector& r) override { (void)r; }
};

// The roads of a city as segments on the ground, `width` wide.
class RoadNetwork : public Behaviour<RoadNetwork> {
 public:
  using WorldListed = RoadNetwork;  // the renderer draws the enabled ones
  struct Segment {
    Vec3 from, to;
    void Reflect(Reflector& r);
  };
  std::vector<Segment> segments;
  std::vector<Vec3> junctions;
  float width = 2;
  void Reflect(Reflector& r) override;
};

// A UI element's attention look: a soft pulsing glow behind a button that is ready (drawn
// only while it is interactable), a ring that pulses round a tutorial target, or, at a screen
// point, a one-off ripple or burst of speed lines where a tap landed. The first two are drawn
// round the element's own rectangle; the last two round `at` when the object has no
// rectangle. Never a raycast target: a look must not take the taps meant for what it adorns.
enum class UiPulseKind { glow = 0, ring = 1, ripple = 2, speedLines = 3 };
class UiPulse : public Behaviour<UiPulse> {
 public:
  using WorldListed = UiPulse;  // the renderer draws the enabled ones
  UiPulseKind kind = UiPulseKind::glow;
  Color color{1, 0.9f, 0.35f, 1};
  float period = 1.2f;   // seconds per pulse
  float duration = 0;    // ripple: seconds, then it stops drawing; 0 for ever
  Vec2 at;               // ripple, speed lines: screen pixels, origin lower-left
  float radius = 110;    // ripple, speed lines: how far they spread, in canvas units
  double startTime = 0;
  void OnEnable() override;
  void Reflect(Reflector& r) override;
  // 0..1 along the current pulse at `now`; negative once a one-off pulse is over.
  float Phase(double now) const;
};

// The object's model of type T, added when it has none. Game code calls this where a state
// change must show, so content may carry the model or leave it to the game.
template <class T>
T& RenderModel(Object& object);

}  // namespace engine

template <>
struct engine::EnumNames<engine::Motion> {
  static constexpr std::string_view names[] = {"idle", "walk", "run", "spray", "cheer"};
};
template <>
struct engine::EnumNames<engine::ParticleKind> {
  static constexpr std::string_view names[] = {"fire", "smoke", "water", "confetti", "sparks", "poof"};
};
template <>
struct engine::EnumNames<engine::UiPulseKind> {
  static constexpr std::string_view names[] = {"glow", "ring", "ripple", "speedLines"};
};

#include "engine/object.h"

template <class T>
T& engine::RenderModel(Object& object) {
  if (T* t = object.GetComponent<T>()) return *t;
  return *object.AddComponent<T>();
}
