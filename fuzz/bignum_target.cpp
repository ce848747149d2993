// Fuzz target: the big-number money operations on any two texts. Bad operands must be
// refused with a MoneyError, never crash; good ones must agree with each other
// (a + b - b == a, (a * b) / b == a).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/bignum/string_math.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using game::StringMath;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(' ');
  const std::string_view a = input.substr(0, split);
  const std::string_view b = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  try {
    const std::string sum = StringMath::CongSoNguyen(a, b);
    const std::string back = StringMath::TruSoNguyen(sum, b);
    if (back != StringMath::CongSoNguyen(a, "0")) std::abort();  // a + b - b must be a
    const std::string product = StringMath::NhanSoNguyen(a, b);
    if (StringMath::NumBigger(b, "0", false) && StringMath::ChiaSoNguyen(product, b) != back) std::abort();
    (void)StringMath::NumBigger(a, b, true);
    (void)StringMath::MyConvert(sum);
    (void)StringMath::StringToCurrentcy(sum, true, false);
  } catch (const game::MoneyError&) {
    // a refused operand: the expected answer to bad input
  }
  return 0;
}
