// Math helpers and the seeded random generator.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/math.h"
#include "engine/random.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each axis separately, so the distance between the two
// vectors may slightly exceed it.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Math, RoundHalfToEven) {
  struct Case {
    float in;
    int out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
               {0.49f, 0}, {0.51f, 1}, {-0.51f, -1}, {7.0f, 7}, {1e7f + 1, 10000001}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
  // The comparison accepts negative zero too, since -0.0f == 0.0f.
  EXPECT_EQ(RoundHalfEven(-0.5f), 0.0f);
}

TEST(Math, EulerAndLookRotationFollowTheGroundConventions) {
  // +90° about y turns forward (+z) to the right (+x).
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  // Positive x tilts forward downwards: the camera's look at the ground.
  ExpectNear(Quat::Euler(45, 0, 0) * Vec3::Forward(), Normalized(Vec3{0, -1, 1}));
  // Euler round trip, including the z-then-x-then-y order.
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{60, 200, 0}, Vec3{0, 0, 135}, Vec3{350, 5, 90}}) {
    // One rotation has several Euler triples (350 and -10 degrees are the same turn), so the angle
    // between the two rotations is compared, not the numbers.
    Vec3 back = Quat::Euler(e).ToEuler();
    EXPECT_LT(Angle(Quat::Euler(back), Quat::Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }

  // The directions are not of unit length, which shows that LookRotation uses only where they
  // point.
  for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{-3, 0, -1}, Vec3{0, -1, 1}, Vec3{0.2f, 0.5f, -2}}) {
    Quat q = LookRotation(dir);
    ExpectNear(q * Vec3::Forward(), Normalized(dir));
    EXPECT_NEAR((q * Vec3::Right()).y, 0, 1e-4f);  // no roll: right stays level
    // A camera hanging upside down also has a level right axis; this check excludes it.
    EXPECT_GT((q * Vec3::Up()).y, 0);
  }
  ExpectNear(LookRotation(Vec3{1, 0, 0}).ToEuler(), {0, 90, 0}, 1e-3f);
  // Degenerate inputs stay finite.
  EXPECT_EQ(LookRotation(Vec3{}), Quat::Identity());
  // Straight up leaves the sideways axis undetermined, so only the forward direction is checked
  // here.
  ExpectNear(LookRotation(Vec3{0, 1, 0}) * Vec3::Forward(), Vec3::Up());
}

// The gap of 100 degrees shrinks to 70, 40 and 10 in three steps of 30. The fourth step is larger
// than what is left and must return the target itself, so it is compared exactly.
TEST(Math, RotateTowardsTurnsAtMostTheGivenDegreesAndNeverPasses) {
  Quat from = Quat::Identity();
  Quat to = Quat::Euler(0, 100, 0);
  Quat q = from;
  float previous = Angle(q, to);
  for (int i = 0; i < 3; ++i) {
    Quat next = RotateTowards(q, to, 30);
    EXPECT_NEAR(Angle(q, next), 30, 1e-2f);
    EXPECT_LT(Angle(next, to), previous);
    previous = Angle(next, to);
    q = next;
  }
  EXPECT_NEAR(Angle(q, to), 10, 1e-2f);
  EXPECT_EQ(RotateTowards(q, to, 30), to);  // the last step lands exactly
  EXPECT_EQ(RotateTowards(from, to, 0), from);
  // A negative step leaves the rotation alone instead of turning it away from the target.
  EXPECT_EQ(RotateTowards(from, to, -5), from);
}

TEST(Math, MoveTowardsStepsAndStopsAtTheTarget) {
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  // The step is a magnitude: its sign comes from the direction of the target, so 10 towards 0 by 3
  // gives 7.
  EXPECT_FLOAT_EQ(MoveTowards(10, 0, 3), 7);
  EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
  // The target is 5 away (3-4-5 triangle), so a step of 1 covers a fifth of each component. A step
  // of 5 in the next check reaches the target exactly.
  ExpectNear(MoveTowards(Vec3{0, 0, 0}, Vec3{3, 0, 4}, 1), {0.6f, 0, 0.8f});
  EXPECT_EQ(MoveTowards(Vec3{0, 0, 0}, Vec3{3, 0, 4}, 5), (Vec3{3, 0, 4}));
}

TEST(Math, SmoothDampConvergesWithoutOvershootOnAStep) {
  // SmoothDamp updates the velocity it is given, so each smoothed value needs its own variable,
  // kept from frame to frame.
  float x = 0, v = 0;
  Vec3 p{}, pv{};
  float previous = 0;
  for (int frame = 0; frame < 180; ++frame) {  // 3 s at 60 fps, smoothing time 0.3 s
    x = SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    p = SmoothDamp(p, Vec3{10, 0, -10}, pv, 0.3f, 1.0f / 60);
    EXPECT_GE(x, previous);
    EXPECT_LE(x, 10);
    EXPECT_LE(p.x, 10);
    // This axis moves downwards from 0, so overshoot would show below -10.
    EXPECT_GE(p.z, -10);
    previous = x;
  }
  EXPECT_NEAR(x, 10, 0.01f);
  ExpectNear(p, {10, 0, -10}, 0.02f);
  // The speed limit holds; no time passes with dt = 0.
  float limited = 0, lv = 0;
  // A top speed of 5 over 0.1 s allows a move of at most 0.5, however far the target is.
  limited = SmoothDamp(limited, 100, lv, 0.3f, 0.1f, 5);
  EXPECT_LE(limited, 0.5f + 1e-4f);
  EXPECT_FLOAT_EQ(SmoothDamp(3, 10, lv, 0.3f, 0), 3);
}

TEST(Math, AnimationCurveHermite) {
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 10);
  EXPECT_FLOAT_EQ(ease.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 5);
  // With flat ends the Hermite form gives 10 * (3 * 0.01 - 2 * 0.001) = 0.28 here, against 1.0 for
  // a straight line.
  EXPECT_LT(ease.Evaluate(0.1f), 1.0f);  // eases in: slower than linear at the start
  EXPECT_FLOAT_EQ(ease.Evaluate(2), 10);  // holds the end value
  EXPECT_FLOAT_EQ(ease.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 0, 2, 4).Evaluate(0.5f), 1);
  // An infinite tangent turns the segment into a step: the value stays at 1 until the key at time
  // 1 instead of blending towards 5.
  AnimationCurve step{{{0, 1, 0, kInfinity}, {1, 5, kInfinity, 0}}};
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1);
  // A curve without keys evaluates to 0.
  EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(3), 0);
}

TEST(Random, IntegerRangeIsHalfOpenAndEmptyRangeGivesA) {
  Random r(7);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  std::map<int, int> seen;
  // Six values share 6000 draws, about 1000 each with a standard deviation near 29, so 800 is a
  // loose bound. The fixed seed makes the counts repeatable.
  for (int i = 0; i < 6000; ++i) {
    int v = r.Range(-2, 4);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 4);
    ++seen[v];
  }
  EXPECT_EQ(seen.size(), 6u);
  for (auto [value, count] : seen) EXPECT_GT(count, 800) << value;  // ~1000 each
  // Extreme spans do not overflow.
  int wide = r.Range(INT32_MIN, INT32_MAX);
  // The span here is 4294967295, which does not fit in a signed 32-bit int, so the range has to be
  // computed in a wider or unsigned type.
  EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, RealRangeIsClosedInEitherOrder) {
  // All bits clear and all bits set must hit 0 and 1 exactly; that is what makes the real range
  // closed at both ends.
  EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
  EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
  Random r(11);
  // Both start on the wrong side of the interval, so the first draw replaces them.
  float lo = 10, hi = -10;
  for (int i = 0; i < 5000; ++i) {
    float v = r.Range(2.0f, 5.0f);
    float w = r.Range(5.0f, 2.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 5.0f);
    ASSERT_GE(w, 2.0f);
    ASSERT_LE(w, 5.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // With 5000 draws over a width of 3, neighbouring values lie about 0.0006 apart on average, so
  // coming within 0.01 of both ends is expected.
  EXPECT_LT(lo, 2.01f);
  EXPECT_GT(hi, 4.99f);
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, SameSeedSameDrawsOnEveryPlatform) {
  // The generator itself: the standard fixes mt19937's 10000th output for the default seed.
  Random standard(5489u);
  // Discards 9999 outputs so that the next is the 10000th. This also requires NextBits to consume
  // exactly one generator output per call.
  for (int i = 0; i < 9999; ++i) standard.NextBits();
  EXPECT_EQ(standard.NextBits(), 4123659995u);

  Random a(42), b(42), c(43);
  bool differs = false;
  // Comparing Range results covers the mapping from bits to integers as well as the generator. Two
  // seeds may agree on a single draw, so the third generator only has to differ once in the
  // hundred.
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
