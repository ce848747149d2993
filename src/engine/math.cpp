/*
 * Implements the vector, rotation, smoothing and curve math behind the engine's math header.
 * Rotations are quaternions: the builders (AngleAxis, Euler, LookRotation) return unit length or
 * identity, and the product, Slerp and RotateTowards work on top of them. Degenerate input such as
 * zero-length vectors, equal bounds or an empty curve gets a fixed result instead of a division by
 * zero. Angles go in and come out in degrees and are converted to radians only around the
 * trigonometric calls.
 */
#include "engine/math.h"

#include <algorithm>

#include "engine/reflect.h"

namespace engine {

Vec2 Normalized(Vec2 a) {
  float len = Length(a);
  return len > 1e-5f ? a / len : Vec2{};
}

// Anything no longer than 1e-5 becomes exactly zero; AngleAxis and LookRotation compare with the
// zero vector to detect a missing direction.
Vec3 Normalized(Vec3 a) {
  float len = Length(a);
  return len > 1e-5f ? a / len : Vec3{};
}

// Also works with a greater than b: for (20, 10, 15) it is -5 / -10 = 0.5.
float InverseLerp(float a, float b, float t) {
  if (a == b) return 0;
  return Clamp01((t - a) / (b - a));
}

// Ties go to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 (floor -3, odd) gives -2.
float RoundHalfEven(float v) {
  float below = std::floor(v);
  float fraction = v - below;
  if (fraction < 0.5f) return below;
  if (fraction > 0.5f) return below + 1;
  // Exactly half: take the even neighbour.
  return std::fmod(below, 2.0f) == 0 ? below : below + 1;
}

// The rounded value must fit an int, since the cast is undefined beyond that range.
int RoundToInt(float v) { return static_cast<int>(RoundHalfEven(v)); }

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself avoids overshoot: from 9 towards 10 with a step of 2 the result is
  // 10, while from 3 it is 5.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 toTarget = target - current;
  float distance = Length(toTarget);
  if (distance <= maxDelta || distance == 0) return target;
  return current + toTarget / distance * maxDelta;
}

// The classic critically damped spring (Game Programming Gems 4, 1.10): an exact solution
// for a fixed target, approximated by a polynomial for the exponential.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  // No time has passed, so velocity stays untouched; this also protects the division by dt below.
  if (dt <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x). With smoothTime 0.5 and dt 0.1, omega is 4, x is 0.4 and decay is about
  // 0.670; going from 0 to 10 at rest, the output is 10 - 14 * 0.670, about 0.62, and the velocity
  // about 10.7.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits speed by pretending that a distant target is nearer; the real one is kept in
  // originalTarget for the overshoot test.
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never pass the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // Output equals the target here, so the velocity becomes zero and the next call starts at
    // rest.
    velocity = (output - originalTarget) / dt;
  }
  return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
  if (dt <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 originalTarget = target;
  Vec3 change = current - target;
  float maxChange = maxSpeed * smoothTime;
  float changeLength = Length(change);
  // Caps the length rather than each axis, so the direction of travel is kept.
  if (changeLength > maxChange) change = change / changeLength * maxChange;
  target = current - change;
  Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  Vec3 output = target + (change + temp) * decay;
  // A positive dot product means the output lies beyond the target as seen from the start, the
  // vector form of the overshoot test.
  if (Dot(originalTarget - current, output - originalTarget) > 0) {
    output = originalTarget;
    velocity = (output - originalTarget) / dt;
  }
  return output;
}

// ---- rotations --------------------------------------------------------------------------

Quat operator*(const Quat& a, const Quat& b) {
  // The product a * b applies b first and then a, so the order of factors matters.
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(const Quat& q, const Vec3& v) {
  // v' = v + 2w (u × v) + 2 u × (u × v), u the vector part.
  Vec3 u{q.x, q.y, q.z};
  // Gives the same result as q * v * conjugate(q) with fewer multiplications, but only for a unit
  // quaternion.
  Vec3 t = 2.0f * Cross(u, v);
  return v + q.w * t + Cross(u, t);
}

float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat Normalized(const Quat& q) {
  float len = std::sqrt(Dot(q, q));
  if (len < 1e-8f) return Quat::Identity();
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

Quat Quat::AngleAxis(float deg, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  if (n == Vec3{}) return Identity();
  // A quaternion stores half the angle: 180 degrees about y gives y = 1 and w close to 0.
  float half = deg * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Read from right to left: the rotation is about z first, then x, then y. ToEuler takes angles
  // apart in this same order, so the two must change together.
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign, so -30 becomes 330. A tiny negative value can round up to exactly 360
  // when added, which the next check turns into 0.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 Quat::ToEuler() const {
  // Rotation matrix entries of R = Ry * Rx * Rz.
  float r02 = 2 * (x * z + w * y);
  float r12 = 2 * (y * z - w * x);
  float r22 = 1 - 2 * (x * x + y * y);
  float r10 = 2 * (x * y + w * z);
  float r11 = 1 - 2 * (x * x + z * z);
  float r00 = 1 - 2 * (y * y + z * z);
  float r20 = 2 * (x * z - w * y);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  float sx = Clamp(-r12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.9999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {  // looking straight up or down: fold z into y
    // Here y and z turn about the same axis and only their combination is known, so z is set to 0
    // and y carries the whole turn.
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. Differences below roughly 0.16
  // degrees are reported as 0, and RotateTowards then finishes on its target.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

float Angle(Vec3 a, Vec3 b) {
  float denominator = Length(a) * Length(b);
  if (denominator < 1e-10f) return 0;
  return std::acos(Clamp(Dot(a, b) / denominator, -1.0f, 1.0f)) * kRadToDeg;
}

Quat Slerp(const Quat& a, const Quat& bIn, float t) {
  t = Clamp01(t);
  Quat b = bIn;
  float cosine = Dot(a, b);
  if (cosine < 0) {  // take the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  float wa, wb;
  // For nearly equal rotations sin(theta) approaches zero, so plain linear weights replace the
  // division; the final Normalized restores unit length.
  if (cosine > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float theta = std::acos(cosine);
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalized(Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

namespace {
// Quaternion of the rotation whose matrix has the given columns.
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
  float m00 = right.x, m01 = up.x, m02 = forward.x;
  float m10 = right.y, m11 = up.y, m12 = forward.y;
  float m20 = right.z, m21 = up.z, m22 = forward.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch takes the root for a component that is not small, so s never gets near zero. A
  // half turn about y has diagonal (-1, 1, -1) and trace -1; the third branch gives s = 4 and y =
  // 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalized(q);
}
}  // namespace

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalized(forward);
  if (f == Vec3{}) return Quat::Identity();
  Vec3 r = Normalized(Cross(up, f));
  if (r == Vec3{}) {
    // Looking along the up vector: any right will do, keep it stable.
    Vec3 fallback = std::fabs(f.z) < 0.9f ? Vec3::Forward() : Vec3::Right();
    r = Normalized(Cross(fallback, f));
  }
  // f and r are perpendicular unit vectors, so u is one too; the given up only hints at the roll
  // and need not be perpendicular to forward.
  Vec3 u = Cross(f, r);
  return FromBasis(r, u, f);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  maxDegrees = std::max(0.0f, maxDegrees);
  if (maxDegrees >= angle) return to;
  // With 90 degrees between them and a limit of 30, this goes a third of the way.
  return Slerp(from, to, maxDegrees / angle);
}

// ---- curves -------------------------------------------------------------------------------

float AnimationCurve::Evaluate(float t) const {
  // Keys must be sorted by time. Outside their range the curve holds its first or last value.
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const Keyframe& k0 = keys[i - 1];
  const Keyframe& k1 = keys[i];
  float span = k1.time - k0.time;
  if (span <= 0) return k1.value;
  // An infinite tangent marks a step: the segment holds the earlier key's value.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float s = (t - k0.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Cubic Hermite blend. Tangents are slopes per unit of time, so they are scaled by span to match
  // s, which runs from 0 to 1. EaseInOut(0, 0, 1, 10) at 0.25 gives h01 = 0.15625 and so 1.5625.
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal tangents matching the slope make the Hermite blend a straight line; two keys at the same
  // time get slope 0.
  float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
  return {{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return {{{t0, v0, 0, 0}, {t1, v1, 0, 0}}};
}

void Keyframe::Reflect(Reflector& r) {
  r.Field("time", time);
  r.Field("value", value);
  r.Field("inTangent", inTangent);
  r.Field("outTangent", outTangent);
}

void AnimationCurve::Reflect(Reflector& r) { r.Field("keys", keys); }

}  // namespace engine
