#include "engine/random.h"

#include <algorithm>

namespace engine {

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Rejection sampling keeps every value equally likely; the span fits in 32 bits because
  // both ends are 32-bit ints.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t draw;
  do {
    draw = NextBits();
  } while (draw >= limit);
  return static_cast<int>(a + static_cast<int64_t>(draw % span));
}

float Random::UnitFromBits(uint32_t bits) {
  return static_cast<float>(static_cast<double>(bits) / 4294967295.0);
}

float Random::Value() { return UnitFromBits(NextBits()); }

float Random::Range(float a, float b) {
  float t = Value();
  // This form gives exactly a at t = 0 and exactly b at t = 1; the clamp catches rounding.
  float v = a * (1 - t) + b * t;
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace engine
