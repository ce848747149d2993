#pragma once
// Arithmetic kernels behind StringMath. They work on texts of digits that the caller has
// already checked, and write their canonical result into a caller-provided char buffer so a
// caller can keep the heap out of its hot path.
//
// Checking, addition and subtraction work on eight digits at once, as the bytes of one
// machine word (a carry or borrow runs from byte to byte exactly as it does from digit to
// digit). Multiplication and division group the digits nine at a time into base-10^9 limbs:
// still decimal (each limb is exactly nine digits of the text, no binary conversion of the
// whole number), but it turns a 30-digit product into 16 machine multiplications instead of
// 900 digit steps.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace game::bignum_detail {

constexpr std::size_t kNoFault = std::string_view::npos;

// Position of the first character that is not '0'-'9', or kNoFault.
std::size_t FirstNonDigit(std::string_view text);

inline std::string_view SkipLeadingZeros(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == '0') ++first;
  return text.substr(first);
}

// Orders digit texts without leading zeros (zero being "") by value: -1, 0 or 1.
inline int CompareCanonical(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}

// A working array that lives on the stack for the usual few dozen digits and only goes to
// the heap for longer numbers.
template <class T, std::size_t InlineSize>
class ScratchArray {
 public:
  explicit ScratchArray(std::size_t size)
      : data_(size <= InlineSize ? inline_ : (heap_ = std::make_unique<T[]>(size)).get()) {}
  ScratchArray(const ScratchArray&) = delete;
  ScratchArray& operator=(const ScratchArray&) = delete;
  T* data() { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }

 private:
  T inline_[InlineSize];
  std::unique_ptr<T[]> heap_;
  T* data_;
};

// The kernels below take digit texts without leading zeros (zero may be given as "") and
// return a view of the canonical result inside `buffer` ("0" for zero).

// buffer: max(len a, len b) + 1 chars.
std::string_view AddDigits(std::string_view a, std::string_view b, char* buffer);
// big >= small by value. buffer: max(len big, 1) chars.
std::string_view SubtractDigits(std::string_view big, std::string_view small, char* buffer);
// buffer: len a + len b + 1 chars.
std::string_view MultiplyDigits(std::string_view a, std::string_view b, char* buffer);
// Whole-number quotient, divisor not zero. buffer: max(len dividend, 1) chars.
std::string_view DivideDigits(std::string_view dividend, std::string_view divisor,
                              char* buffer);

// (minuend - subtrahend) mod 10^len(minuend), where the minuend may carry leading zeros and
// only the last len(minuend) digits of the subtrahend count: a fixed-width subtraction that
// drops its final borrow. buffer: max(len minuend, 1) chars.
std::string_view SubtractWithinWidth(std::string_view minuend, std::string_view subtrahend,
                                     char* buffer);

}  // namespace game::bignum_detail
