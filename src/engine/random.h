#pragma once
// The game's one seeded random generator. Built on std::mt19937 (whose output the standard
// fixes) with our own mapping to ranges, so a seed gives the same draws on every platform
// and standard library.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
  void Seed(uint32_t seed) { engine_.seed(seed); }

  // Uniform integer with a <= value < b. Returns a when b <= a (an empty range, by
  // convention a rather than an error).
  int Range(int a, int b);
  // Uniform real over the closed range between a and b (either order); both ends can occur.
  float Range(float a, float b);
  // Uniform real in [0, 1], both ends included.
  float Value();
  // The raw 32-bit draw, for callers that need their own mapping.
  uint32_t NextBits() { return static_cast<uint32_t>(engine_()); }

  // The mapping Value() uses: 0 -> 0.0, 0xFFFFFFFF -> 1.0 (exposed so tests can pin the ends).
  static float UnitFromBits(uint32_t bits);

 private:
  std::mt19937 engine_;
};

}  // namespace engine
