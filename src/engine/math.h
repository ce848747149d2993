#pragma once
// Small vector maths for a y-up world whose ground is the x–z plane. Conventions follow the
// common game-engine ones the content was designed with: +z is forward, +y up, +x right,
// angles in degrees, Euler angles applied z, then x, then y.
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

class Reflector;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

// Rotation as a unit quaternion; (0, 0, 0, 1) is no rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  // Degrees about x, y, z; applied z first, then x, then y.
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quat AngleAxis(float deg, const Vec3& axis);
  // The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
  Vec3 ToEuler() const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle; (x, y) is the lower-left corner (screen y grows upwards).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a point on the border of two rectangles hits both.
  bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Axis-aligned box in world space, for visibility tests.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half size
};

// ---- Vec2 / Vec3 operators --------------------------------------------------------------
constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
inline Vec2& operator+=(Vec2& a, Vec2 b) { return a = a + b; }
inline Vec2& operator-=(Vec2& a, Vec2 b) { return a = a - b; }

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
inline Vec3& operator-=(Vec3& a, Vec3 b) { return a = a - b; }
inline Vec3& operator*=(Vec3& a, float s) { return a = a * s; }

constexpr bool operator==(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
constexpr bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline float Distance(Vec2 a, Vec2 b) { return Length(a - b); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
// A vector too short to have a direction normalises to zero rather than to NaN.
Vec2 Normalized(Vec2 a);
Vec3 Normalized(Vec3 a);

// ---- scalar helpers -----------------------------------------------------------------------
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Lerp clamps t to [0, 1]; LerpUnclamped does not.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
constexpr Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Where t lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float t);

// Rounds to the nearest whole number, halves to the even neighbour: 0.5 -> 0, 1.5 -> 2,
// 2.5 -> 2, -0.5 -> 0, -1.5 -> -2. Independent of the floating-point rounding mode.
float RoundHalfEven(float v);
int RoundToInt(float v);

// Steps current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

// Critically damped spring towards target (no overshoot for a fixed target): the classic
// game-engine smoothing. velocity is state the caller keeps between frames. dt <= 0 leaves
// everything unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kInfinity);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = kInfinity);

// ---- rotations ----------------------------------------------------------------------------
Quat operator*(const Quat& a, const Quat& b);  // a after b: (a * b) * v == a * (b * v)
Vec3 operator*(const Quat& q, const Vec3& v);
float Dot(const Quat& a, const Quat& b);
Quat Normalized(const Quat& q);
// Angle in degrees between two rotations, 0 … 180.
float Angle(const Quat& a, const Quat& b);
// Angle in degrees between two directions, 0 … 180 (0 when either is zero).
float Angle(Vec3 a, Vec3 b);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to [0, 1]
// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity; a forward parallel to up picks a stable up of its own.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
// Turns from towards to by at most maxDegrees (never past to; negative counts as 0).
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// ---- easing curves ------------------------------------------------------------------------
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  void Reflect(Reflector& r);
};

// Cubic Hermite curve through keys sorted by time. Outside the keys it holds the end value.
// An infinite tangent makes the segment a step (holds the left key's value).
struct AnimationCurve {
  std::vector<Keyframe> keys;
  float Evaluate(float t) const;
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  void Reflect(Reflector& r);
};

}  // namespace engine
