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
#include <cstring>
#include <memory>
#include <string_view>

namespace game::bignum_detail {

constexpr std::size_t kNoFault = std::string_view::npos;

// Position of the first character that is not '0'-'9', or kNoFault.
std::size_t FirstNonDigit(std::string_view text);

// Whether every character is '0'-'9'. Nearly every text is, so this is the check on the way
// in (FirstNonDigit finds the position once it fails): eight characters per word and no
// branch per word, the last word overlapping the one before it.
inline bool AllDigitChars(std::string_view text) {
  const auto digitWord = [](const char* p) {
    std::uint64_t chars;
    std::memcpy(&chars, p, 8);
    // Each byte is '0'-'9' when its high nibble is 3 and adding 6 leaves it 3.
    constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0u;
    constexpr std::uint64_t kZeroChars = 0x3030303030303030u;
    return (chars & kHighNibbles) == kZeroChars &&
           ((chars + 0x0606060606060606u) & kHighNibbles) == kZeroChars;
  };
  const char* const p = text.data();
  const std::size_t n = text.size();
  bool clean = true;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) clean &= digitWord(p + i);
    clean &= digitWord(p + n - 8);
  } else {
    for (std::size_t i = 0; i < n; ++i) clean &= static_cast<unsigned char>(p[i] - '0') <= 9;
  }
  return clean;
}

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
// return a view of the canonical result, in or around `buffer` (the view may start before
// it or end past it). Each states the buffer size it needs; on top of that it may write
// up to kBufferMargin chars on either side of the buffer (whole eight- and nine-digit
// stores that run past the digits kept), so the buffer must be the data() of a
// DigitBuffer.
constexpr std::size_t kBufferMargin = 32;

class DigitBuffer {
 public:
  // Amounts in play are a few dozen digits; texts up to this size never touch the heap.
  static constexpr std::size_t kInlineDigits = 192;
  DigitBuffer() = default;
  explicit DigitBuffer(std::size_t size) { Reserve(size); }
  DigitBuffer(const DigitBuffer&) = delete;
  DigitBuffer& operator=(const DigitBuffer&) = delete;
  // Room for `size` chars besides the margins; before the first data().
  void Reserve(std::size_t size) {
    if (size <= kInlineDigits) return;
    heap_ = std::make_unique<char[]>(size + 2 * kBufferMargin);
    data_ = heap_.get() + kBufferMargin;
  }
  char* data() { return data_; }

 private:
  char inline_[kInlineDigits + 2 * kBufferMargin];
  std::unique_ptr<char[]> heap_;
  char* data_ = inline_ + kBufferMargin;
};

// buffer: max(len a, len b) + 1 chars.
std::string_view AddDigits(std::string_view a, std::string_view b, char* buffer);
// big >= small by value. buffer: max(len big, 1) chars.
std::string_view SubtractDigits(std::string_view big, std::string_view small, char* buffer);
// buffer: ProductBufferSize(len a, len b) chars.
inline std::size_t ProductBufferSize(std::size_t aLength, std::size_t bLength) {
  return aLength + bLength + 18;
}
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
