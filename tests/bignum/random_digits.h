#pragma once
// Random inputs shared by the bignum tests and the benchmark.
#include <cstdint>
#include <string>

namespace bignum_testing {

// SplitMix64: cheap and plenty random for spreading test inputs.
class Rng {
 public:
  using result_type = std::uint64_t;
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return ~result_type(0); }
  result_type operator()() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

inline std::string RandomDigits(Rng& rng, std::size_t length) {
  std::string digits(length, '0');
  std::uint64_t bits = 0;
  int left = 0;
  for (char& d : digits) {
    if (left == 0) {
      bits = rng();
      left = 19;
    }
    d = char('0' + bits % 10);
    bits /= 10;
    --left;
  }
  return digits;
}

// A canonical money string of exactly `length` digits (length 0 gives "0").
inline std::string RandomCanonical(Rng& rng, std::size_t length) {
  if (length == 0) return "0";
  std::string digits = RandomDigits(rng, length);
  if (digits[0] == '0') digits[0] = char('1' + rng() % 9);
  return digits;
}

}  // namespace bignum_testing
