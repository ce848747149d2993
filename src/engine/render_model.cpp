/*
 * Lists the fields of the render models for reflection and computes their time-driven looks.
 * OnEnable stamps a start time from the world clock; SampleParticles, CoinAt and Phase subtract it
 * from the time they are given, while PoseOf works from absolute time plus a phase. Variety comes
 * from hashing the component's creation index with a particle or coin number, never from stored
 * random state, so the same inputs give the same picture. Enabling a component again restarts its
 * effect.
 */
#include "engine/render_model.h"

#include <cmath>

#include "engine/animation.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {
namespace {

// A component outside a world gets start time 0.
double Now(const Component& c) { return c.world() ? c.world()->time().time : 0; }

// A fixed pseudo-random number in [0, 1) per (seed, i): particles keep their own paths.
float Hash01(uint32_t seed, uint32_t i) {
  // Unsigned arithmetic wraps by definition, so the mixing gives the same result on every
  // platform.
  uint32_t x = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216,
  // so it stays below 1.
  return static_cast<float>(x >> 8) / 16777216.0f;
}

float Frac(double v) { return static_cast<float>(v - std::floor(v)); }

// Does not clamp t; callers pass 0..1.
Color MixColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// The strings are the keys that content and the state dump go by, so changing one breaks content
// that uses it, while renaming a member does not.
void MeshModel::Reflect(Reflector& r) {
  r.Field("mesh", mesh);
  r.Field("material", material);
  r.Field("tint", tint);
  r.Field("size", size);
  r.Field("offset", offset);
  r.Field("sign", sign);
  r.Field("shadow", shadow);
  r.Field("lightsOn", lightsOn);
  r.Field("variant", variant);
}

void Billboard::Reflect(Reflector& r) {
  r.Field("sprite", sprite);
  r.Field("size", size);
  r.Field("tint", tint);
  r.Field("bobHeight", bobHeight);
}

// Reflector::Field needs this method to treat each element of `motions` as a record.
void Figure::ClipMotion::Reflect(Reflector& r) {
  r.Field("clip", clip);
  r.Field("motion", motion);
}

void Figure::Reflect(Reflector& r) {
  r.Field("look", look);
  r.Field("shirt", shirt);
  r.Field("trousers", trousers);
  r.Field("hat", hat);
  r.Field("skin", skin);
  r.Field("height", height);
  r.Field("animator", animator);
  r.Field("motions", motions);
  r.Field("shadow", shadow);
}

Motion Figure::CurrentMotion() const {
  // An animator set explicitly wins over the one on the same object.
  const Animator* ani = animator ? animator : (object() ? object()->GetComponent<Animator>() : nullptr);
  if (!ani) return Motion::idle;
  const std::string& clip = ani->CurrentClip();
  // The first entry with a matching clip wins, so a later duplicate has no effect.
  for (const ClipMotion& m : motions)
    if (m.clip == clip) return m.motion;
  return Motion::idle;
}

FigurePose Figure::Pose(double time, float phase) const { return PoseOf(CurrentMotion(), time, phase); }

// Joints that a motion does not set stay at 0. The phase is in seconds, added to the time.
FigurePose PoseOf(Motion motion, double time, float phase) {
  FigurePose p;
  const double t = time + phase;
  switch (motion) {
    case Motion::idle: {
      float breathe = static_cast<float>(std::sin(t * 2.2));
      p.bob = 0.01f * breathe;
      p.shoulderLeft = p.shoulderRight = 0.08f;
      p.elbowLeft = p.elbowRight = 0.15f;
      break;
    }
    case Motion::walk:
    case Motion::run: {
      const bool run = motion == Motion::run;
      // Full cycles per second, each of two steps. At s = 1 a runner's left hip is at 0.85, the
      // right at -0.85 and the left shoulder at -0.68.
      const double hz = run ? 2.6 : 1.7;
      const float amp = run ? 0.85f : 0.5f;
      float s = static_cast<float>(std::sin(t * hz * 2 * kPi));
      p.hipLeft = amp * s;
      p.hipRight = -amp * s;
      // The knee bends on the leg swinging forward.
      p.kneeLeft = (run ? 1.1f : 0.5f) * std::max(0.0f, -s);
      p.kneeRight = (run ? 1.1f : 0.5f) * std::max(0.0f, s);
      // Arms swing against the legs.
      p.shoulderLeft = -amp * 0.8f * s;
      p.shoulderRight = amp * 0.8f * s;
      p.elbowLeft = p.elbowRight = run ? 1.3f : 0.3f;
      p.lean = run ? 0.22f : 0.04f;
      // |s| peaks twice per cycle, so the body lifts once per step.
      p.bob = (run ? 0.07f : 0.03f) * std::fabs(s);
      break;
    }
    case Motion::spray: {
      // Braced stance, both hands forward on the hose, a small recoil.
      float k = static_cast<float>(std::sin(t * 9));
      p.hipLeft = 0.35f;
      p.hipRight = -0.25f;
      p.kneeLeft = 0.25f;
      p.shoulderLeft = p.shoulderRight = 1.35f + 0.04f * k;
      p.elbowLeft = p.elbowRight = 0.35f;
      p.lean = 0.1f;
      break;
    }
    case Motion::cheer: {
      float jump = static_cast<float>(std::fabs(std::sin(t * 5.5)));
      // Twice the jump's rate of 5.5: since the jump takes the absolute value, one arm wave fits
      // each jump of about 0.57 seconds.
      float wave = static_cast<float>(std::sin(t * 11));
      p.shoulderLeft = 2.75f + 0.2f * wave;
      p.shoulderRight = 2.75f - 0.2f * wave;
      p.elbowLeft = p.elbowRight = 0.3f;
      // Knees are bent by 0.5 on the ground and straight at the top of the jump.
      p.kneeLeft = p.kneeRight = 0.5f * (1 - jump);
      p.bob = 0.28f * jump;
      break;
    }
  }
  return p;
}

void ParticleEmitter::OnEnable() { startTime = Now(*this); }

// startTime is not listed: it belongs to the running world's clock and OnEnable sets it.
void ParticleEmitter::Reflect(Reflector& r) {
  r.Field("kind", kind);
  r.Field("count", count);
  r.Field("intensity", intensity);
  r.Field("size", size);
  r.Field("spread", spread);
  r.Field("offset", offset);
  r.Field("target", target);
  r.Field("emitting", emitting);
  r.Field("duration", duration);
}

// Adds to `out` without clearing it, so one list can collect several emitters. The count check
// also protects the divisions by count in the water and poof cases.
void SampleParticles(const ParticleEmitter& e, double now, std::vector<Particle>& out) {
  if (!e.emitting || !e.object() || e.count <= 0) return;
  const float k = Clamp01(e.intensity);
  if (k <= 0) return;
  const double age = now - e.startTime;
  // Applies to every kind with a duration. At exactly age == duration the particles are still
  // sampled.
  if (age < 0 || (e.duration > 0 && age > e.duration)) return;
  // The offset is added in world axes, so turning the object does not turn it.
  const Vec3 o = e.object()->position() + e.offset;
  const uint32_t seed = static_cast<uint32_t>(e.creationIndex());
  const float size = e.size;
  switch (e.kind) {
    case ParticleKind::fire: {
      // Tongues that rise, narrow and redden; fewer, lower and smaller as the fire dies.
      const int n = std::max(1, static_cast<int>(std::lround(e.count * k)));
      for (int i = 0; i < n; ++i) {
        const float life = 0.7f + 0.4f * Hash01(seed, i * 3);
        // Each flame loops over its own life of 0.7 to 1.1 seconds from its own starting point:
        // age 1.5, life 1 and offset 0.25 give 1.75, so phase 0.75.
        const float ph = Frac(age / life + Hash01(seed, i * 3 + 1));
        const float a = Hash01(seed, i * 3 + 2) * 2 * kPi;
        const float r = e.spread * (0.25f + 0.75f * Hash01(seed, i * 5 + 7)) * (1 - 0.6f * ph);
        Particle p;
        p.position = o + Vec3{std::cos(a) * r, ph * 2.4f * size * (0.5f + 0.5f * k), std::sin(a) * r};
        p.size = size * (0.55f + 0.6f * k) * (1.1f - 0.8f * ph);
        // Both halves meet at the same orange at 0.35, so the colour does not jump. Alpha ends at
        // 0, which hides the flame's return to the bottom.
        p.color = ph < 0.35f ? MixColor({1, 0.95f, 0.45f, 1}, {1, 0.6f, 0.12f, 1}, ph / 0.35f)
                             : MixColor({1, 0.6f, 0.12f, 1}, {0.85f, 0.18f, 0.08f, 0}, (ph - 0.35f) / 0.65f);
        p.spin = (Hash01(seed, i * 7) - 0.5f) * 0.6f;
        out.push_back(p);
      }
      break;
    }
    case ParticleKind::smoke: {
      // Rounds but keeps at least one puff while any intensity is left: count 12 at 0.5 gives 6,
      // and at 0.01 gives 1 instead of 0.
      const int n = std::max(1, static_cast<int>(std::lround(e.count * k)));
      for (int i = 0; i < n; ++i) {
        const float life = 2.2f + Hash01(seed, i) * 1.2f;
        const float ph = Frac(age / life + Hash01(seed, i + 100));
        const float a = Hash01(seed, i + 200) * 2 * kPi;
        Particle p;
        p.position = o + Vec3{std::cos(a) * e.spread * 0.5f + ph * 0.8f, ph * 4.5f * size, std::sin(a) * e.spread * 0.5f};
        p.size = size * (0.6f + 1.4f * ph);
        const float grey = 0.35f + 0.25f * Hash01(seed, i + 300);
        // Fades in over the first sixth of the life and out over the rest. Alpha is 0 at both
        // ends, so a puff does not pop when it loops.
        p.color = {grey, grey, grey, 0.55f * (1 - ph) * std::min(1.0f, ph * 6)};
        p.spin = ph * 2 + a;
        out.push_back(p);
      }
      break;
    }
    case ParticleKind::water: {
      // Drops along an arc from the nozzle to the target, then splashes round where it lands.
      const float dist = Distance(o, e.target);
      // The jet peaks midway, 2.2 units above the straight line for a throw of 10.
      const float arc = 0.22f * dist;
      const int n = e.count;
      for (int i = 0; i < n; ++i) {
        // Drops are spaced evenly by i/n, which makes a steady jet. The cast avoids integer
        // division, which would put all of them at one point.
        const float s = Frac(age * 1.7 + static_cast<double>(i) / n);
        Particle p;
        p.position = Lerp(o, e.target, s) + Vec3{0, std::sin(s * kPi) * arc, 0};
        p.size = size * (0.3f + 0.35f * s);
        p.color = {0.75f, 0.9f, 1, 0.9f};
        out.push_back(p);
      }
      // A third of the drop count, but at least 2: count 12 gives 4 splashes, count 3 gives 2.
      const int splashes = std::max(2, n / 3);
      for (int i = 0; i < splashes; ++i) {
        const float ph = Frac(age * 2.3 + Hash01(seed, i + 400));
        const float a = Hash01(seed, i + 500) * 2 * kPi;
        Particle p;
        p.position = e.target + Vec3{std::cos(a) * ph * 0.9f * size, std::sin(ph * kPi) * 0.6f * size, std::sin(a) * ph * 0.9f * size};
        p.size = size * 0.28f * (1 - ph * 0.5f);
        p.color = {0.85f, 0.95f, 1, 0.85f * (1 - ph)};
        out.push_back(p);
      }
      break;
    }
    case ParticleKind::confetti: {
      // A burst that pops up and drifts down, turning.
      static const Color kColours[] = {{1, 0.32f, 0.32f, 1}, {1, 0.84f, 0.25f, 1}, {0.41f, 0.94f, 0.68f, 1},
                                       {0.25f, 0.77f, 1, 1}, {0.88f, 0.25f, 0.98f, 1}};
      const float length = e.duration > 0 ? e.duration : 2.5f;
      for (int i = 0; i < e.count; ++i) {
        // With a duration all pieces launch together and play once; the age check above keeps the
        // phase within 1. Without one, the hash staggers them in a 2.5 second loop.
        const float ph = e.duration > 0 ? static_cast<float>(age / length) : Frac(age / length + Hash01(seed, i));
        const float a = Hash01(seed, i + 600) * 2 * kPi;
        const float v = 0.5f + Hash01(seed, i + 700);
        const float tt = ph * length;
        Particle p;
        // At v = 1 a piece peaks 2 units up after 0.67 seconds and is back at its start height
        // after 1.33; the next line stops its fall at -0.5.
        const float up = 6 * v * tt - 4.5f * tt * tt;  // thrown up, falling slowly (drag)
        p.position = o + Vec3{std::cos(a) * e.spread * v * std::min(1.0f, ph * 3), std::max(-0.5f, up), std::sin(a) * e.spread * v * std::min(1.0f, ph * 3)};
        p.size = size * 0.3f;
        p.color = kColours[i % 5];
        // Opaque for the first three quarters, then fading to 0.
        p.color.a = std::min(1.0f, (1 - ph) * 4);
        p.spin = tt * (4 + 6 * Hash01(seed, i + 800));
        out.push_back(p);
      }
      break;
    }
    case ParticleKind::sparks: {
      for (int i = 0; i < e.count; ++i) {
        const float ph = Frac(age * 1.3 + Hash01(seed, i));
        const float a = Hash01(seed, i + 900) * 2 * kPi;
        Particle p;
        p.position = o + Vec3{std::cos(a) * e.spread * ph, ph * 1.5f * size, std::sin(a) * e.spread * ph};
        p.size = size * 0.25f * (1 - ph);
        p.color = {1, 0.93f, 0.5f, 1 - ph};
        p.spin = a;
        out.push_back(p);
      }
      break;
    }
    case ParticleKind::poof: {
      const float length = e.duration > 0 ? e.duration : 0.8f;
      // With duration 0 the age check never ends the puff; the clamp then holds the phase at 1,
      // where alpha is 0.
      const float ph = Clamp01(static_cast<float>(age / length));
      for (int i = 0; i < e.count; ++i) {
        const float a = 2 * kPi * i / e.count;
        Particle p;
        // An even ring that widens from 0.3 to 1.3 times the spread, with i % 3 setting neighbours
        // at three heights.
        p.position = o + Vec3{std::cos(a) * e.spread * (0.3f + ph), 0.3f + ph * 0.8f + 0.15f * (i % 3), std::sin(a) * e.spread * (0.3f + ph)};
        p.size = size * (0.6f + 0.6f * ph);
        p.color = {0.95f, 0.95f, 0.95f, 0.85f * (1 - ph)};
        p.spin = a + ph;
        out.push_back(p);
      }
      break;
    }
  }
}

void WorldText::OnEnable() { startTime = Now(*this); }

void WorldText::Reflect(Reflector& r) {
  r.Field("text", text);
  r.Field("color", color);
  r.Field("fontSize", fontSize);
  r.Field("rise", rise);
  r.Field("life", life);
}

void CoinBurst::OnEnable() { startTime = Now(*this); }

void CoinBurst::Reflect(Reflector& r) {
  r.Field("from", from);
  r.Field("to", to);
  r.Field("amount", amount);
  r.Field("coins", coins);
  r.Field("duration", duration);
}

// Uses the caller's target point and does not read `to`. When it returns false, before the coin
// leaves or after it lands, `at` and `scale` are left untouched.
bool CoinBurst::CoinAt(int i, double now, Vec2 target, Vec2& at, float& scale) const {
  const float delay = 0.035f * i;
  // Flight time is what remains after the staggered starts: 8 coins in 1.1 seconds fly 0.82 each,
  // and the last leaves at 0.245 and lands at 1.065. The floor keeps the division by fly valid
  // when there are many coins.
  const float fly = std::max(0.05f, duration - 0.035f * coins);
  const float t = static_cast<float>(now - startTime) - delay;
  if (t < 0 || t > fly) return false;
  const float u = t / fly;
  // Out from the tap in a ring, then an eased curve into the counter.
  const uint32_t seed = static_cast<uint32_t>(creationIndex());
  // Each coin has its own slice of the circle and strays over at most 0.6 of it, so coins keep
  // their order round the ring.
  const float a = 2 * kPi * (i + Hash01(seed, i) * 0.6f) / std::max(1, coins);
  const float r = 70 + 50 * Hash01(seed, i + 50);
  const Vec2 burst{from.x + std::cos(a) * r, from.y + std::sin(a) * r};
  const float k = Clamp01(u / 0.3f);
  // Fast at first, then slowing: k = 0.5 is already 0.75 of the way out.
  const float pop = 1 - (1 - k) * (1 - k);
  if (u < 0.3f) {
    at = from + (burst - from) * pop;
  } else {
    const float v = (u - 0.3f) / 0.7f;
    // Smoothstep, slow at both ends. It is 0 at u = 0.3, where the first branch has just reached
    // `burst`, so the path is continuous.
    const float e = v * v * (3 - 2 * v);
    at = burst + (target - burst) * e;
  }
  scale = u < 0.3f ? 0.6f + 0.4f * pop : 1 - 0.45f * ((u - 0.3f) / 0.7f);
  return true;
}

void RoadNetwork::Segment::Reflect(Reflector& r) {
  r.Field("from", from);
  r.Field("to", to);
}

void RoadNetwork::Reflect(Reflector& r) {
  r.Field("segments", segments);
  r.Field("junctions", junctions);
  r.Field("width", width);
}

void UiPulse::OnEnable() { startTime = Now(*this); }

void UiPulse::Reflect(Reflector& r) {
  r.Field("kind", kind);
  r.Field("color", color);
  r.Field("period", period);
  r.Field("duration", duration);
  r.Field("at", at);
  r.Field("radius", radius);
}

// Returns -1 as the end mark, so callers must test for a negative value before drawing with it.
float UiPulse::Phase(double now) const {
  const double age = now - startTime;
  if (age < 0) return 0;
  if (duration > 0 && age > duration) return -1;
  // These two stretch one pass over the whole duration: age 0.25 of 0.5 gives 0.5. With duration 0
  // they repeat by period like the others.
  if ((kind == UiPulseKind::ripple || kind == UiPulseKind::speedLines) && duration > 0) return static_cast<float>(age / duration);
  // The floor avoids dividing by a zero period. Period 1.2 at age 3 gives 2.5, so phase 0.5.
  return Frac(age / std::max(0.05f, period));
}

}  // namespace engine
