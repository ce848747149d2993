#include "game/bignum/decimal_kernels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace game::bignum_detail {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the digit kernels read eight characters at a time as little-endian words");

constexpr std::uint64_t kLimbBase = 1'000'000'000;
constexpr std::size_t kLimbDigits = 9;
// 32 limbs hold 288 digits: amounts in play stay far below that, so limbs stay on the stack.
constexpr std::size_t kInlineLimbs = 32;
using Limbs = ScratchArray<std::uint32_t, kInlineLimbs>;

int DigitAt(std::string_view text, std::size_t index) { return text[index] - '0'; }

// --- Eight characters as one word.

// The word helpers are a handful of instructions each; inlined, the independent ones of
// neighbouring limbs overlap instead of waiting on a call each.
#define HOT [[gnu::always_inline]] inline

constexpr std::uint64_t kEachByte = 0x0101010101010101u;
constexpr std::uint64_t kZeroChars = '0' * kEachByte;
constexpr std::uint64_t kHighNibbles = 0xF0 * kEachByte;

HOT std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

HOT void Store8(char* p, std::uint64_t word) { std::memcpy(p, &word, 8); }

// Every byte is '0'-'9': its high nibble is 3, and adding 6 leaves it 3 (no byte can carry
// into the next once all high nibbles are 3).
HOT bool AllDigits(std::uint64_t chars) {
  return (chars & kHighNibbles) == kZeroChars &&
         ((chars + 6 * kEachByte) & kHighNibbles) == kZeroChars;
}

// The eight digits ending just before `end` as a word of digit values 0-9, the least
// significant digit (the last character) in the lowest byte, so that word arithmetic
// carries from digit to digit the way column arithmetic does.
HOT std::uint64_t DigitWord(const char* end) {
  return __builtin_bswap64(Load8(end - 8)) - kZeroChars;
}

HOT void StoreDigitWord(char* end, std::uint64_t digits) {
  Store8(end - 8, __builtin_bswap64(digits + kZeroChars));
}

// Eight column additions at once. A byte whose sum (with the carry from below) is 10 or
// more overflows when 246 is added to it, which passes the carry on and leaves sum - 10;
// the bytes that did not overflow still hold sum + 246, recognisable by their top bit.
HOT std::uint64_t AddDigitWords(std::uint64_t a, std::uint64_t b, unsigned& carry) {
  constexpr std::uint64_t kLift = 246 * kEachByte;
  const std::uint64_t sums = a + b;  // bytes 0-18: nothing crosses a byte yet
  const std::uint64_t lifted = sums + kLift + carry;
  carry = lifted < sums;
  const std::uint64_t noCarry = (lifted >> 7) & kEachByte;
  return lifted - noCarry * 246;
}

// Eight column subtractions at once: a byte that goes below zero borrows from the next and
// holds 256 + difference; taking 246 from it leaves difference + 10.
HOT std::uint64_t SubtractDigitWords(std::uint64_t a, std::uint64_t b, unsigned& borrow) {
  const std::uint64_t taken = b + borrow;  // the lowest byte may become 10; still one byte
  const std::uint64_t differences = a - taken;
  borrow = a < taken;
  const std::uint64_t borrowed = (differences >> 7) & kEachByte;
  return differences - borrowed * 246;
}

// Eight digit characters as their value, most significant first.
HOT std::uint32_t Parse8(const char* p) {
  std::uint64_t w = Load8(p) - kZeroChars;
  w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FFu;      // pairs
  w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFFu;    // fours
  return std::uint32_t((w * 10000 + (w >> 32)) & 0xFFFFFFFFu);
}

HOT std::uint32_t ParseRun(const char* first, std::size_t length) {
  std::uint32_t value = 0;
  if (length >= 8) {
    for (std::size_t i = 0; i + 8 < length; ++i) value = value * 10 + std::uint32_t(first[i] - '0');
    return value * 100'000'000u + Parse8(first + length - 8);
  }
  for (std::size_t i = 0; i < length; ++i) value = value * 10 + std::uint32_t(first[i] - '0');
  return value;
}

// A value below 10^8 as eight characters, most significant first: split into two halves of
// four digits, the halves into pairs, the pairs into digits, every lane at once.
HOT void Write8(char* p, std::uint32_t value) {
  const std::uint64_t fours = (value / 10000) | (std::uint64_t(value % 10000) << 32);
  const std::uint64_t hundreds = ((fours * 5243) >> 19) & 0x000000FF000000FFu;  // x / 100
  const std::uint64_t pairs = hundreds | ((fours - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;  // x / 10
  const std::uint64_t digits = tens | ((pairs - tens * 10) << 8);
  Store8(p, digits + kZeroChars);
}

// Writes value (below 10^9) as exactly nine digits, zero-padded, ending just before `end`.
HOT void Write9(std::uint32_t value, char* end) {
  end[-9] = char('0' + value / 100'000'000u);
  Write8(end - 8, value % 100'000'000u);
}

// Writes value as exactly `width` digits (at most nine), zero-padded, ending just before
// `end`.
void WriteFixed(std::uint32_t value, std::size_t width, char* end) {
  char nine[9];
  Write9(value, nine + 9);
  std::memcpy(end - width, nine + 9 - width, width);
}

// Drops leading '0's of a digit run written in buffer; an all-zero run becomes "0".
std::string_view Canonical(const char* first, std::size_t length) {
  std::size_t skip = 0;
  while (skip + 1 < length && first[skip] == '0') ++skip;
  if (length == 0) return "0";
  return {first + skip, length - skip};
}

// Limb 0 holds the last nine digits. Returns the number of limbs.
std::size_t ToLimbs(std::string_view digits, std::uint32_t* limbs) {
  std::size_t count = 0;
  std::size_t end = digits.size();
  while (end > 0) {
    const std::size_t begin = end > kLimbDigits ? end - kLimbDigits : 0;
    limbs[count++] = ParseRun(digits.data() + begin, end - begin);
    end = begin;
  }
  return count;
}

std::size_t LimbCount(std::size_t digitCount) {
  return (digitCount + kLimbDigits - 1) / kLimbDigits;
}

std::size_t DigitCount(std::uint32_t value) {
  std::size_t count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// Prints limbs [0, count) with the top limb non-zero (count 0 prints "0").
std::string_view LimbsToText(const std::uint32_t* limbs, std::size_t count, char* buffer) {
  if (count == 0) {
    buffer[0] = '0';
    return {buffer, 1};
  }
  const std::size_t topWidth = DigitCount(limbs[count - 1]);
  const std::size_t length = topWidth + (count - 1) * kLimbDigits;
  char* end = buffer + length;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    Write9(limbs[i], end);
    end -= kLimbDigits;
  }
  WriteFixed(limbs[count - 1], topWidth, end);
  return {buffer, length};
}

// Texts of up to 19 digits fit one machine word (10^19 - 1 < 2^64): the short amounts of
// most of a game are a single multiplication or division.
constexpr std::size_t kWordDigits = 19;

std::uint64_t ParseWord(std::string_view digits) {
  std::size_t i = digits.size() % 8;
  std::uint64_t value = ParseRun(digits.data(), i);
  for (; i < digits.size(); i += 8) value = value * 100'000'000u + Parse8(digits.data() + i);
  return value;
}

std::string_view WordToText(std::uint64_t value, char* buffer) {
  // Whole blocks of eight digits, only as many as the value needs, then the leading zeros of
  // the first block are skipped: the first character is in the lowest byte of the word, so
  // they are the trailing zero bytes of word ^ "00000000".
  constexpr std::uint64_t kBlock = 100'000'000u;
  char text[24];
  std::size_t start = 16;
  Write8(text + 16, std::uint32_t(value % kBlock));
  if (value >= kBlock) {
    value /= kBlock;
    start = 8;
    Write8(text + 8, std::uint32_t(value % kBlock));
    if (value >= kBlock) {
      start = 0;
      Write8(text, std::uint32_t(value / kBlock));  // at most 1844
    }
  }
  const std::uint64_t first = Load8(text + start) ^ kZeroChars;
  const std::size_t zeros = first == 0 ? 7 : std::size_t(std::countr_zero(first)) / 8;
  const std::size_t length = 24 - start - zeros;
  std::memcpy(buffer, text + start + zeros, length);
  return {buffer, length};
}

std::size_t TrimTopZeroLimbs(const std::uint32_t* limbs, std::size_t count) {
  while (count > 0 && limbs[count - 1] == 0) --count;
  return count;
}

// Long division by a divisor below 10^9, nine digits of the dividend at a time.
std::string_view DivideBySmall(std::string_view dividend, std::uint64_t divisor, char* buffer) {
  std::uint64_t remainder = 0;
  std::size_t done = 0;
  std::size_t step = dividend.size() % kLimbDigits;
  if (step == 0) step = kLimbDigits;
  while (done < dividend.size()) {
    // remainder < divisor < 10^9, so the shifted value stays below 10^18. One multiplication
    // by 10^step, not a chain of step multiplications by ten.
    static constexpr std::uint64_t kTens[10] = {1,         10,         100,         1'000,         10'000,
                                                100'000,   1'000'000,  10'000'000,  100'000'000,   1'000'000'000};
    std::uint64_t value = remainder * kTens[step] + ParseRun(dividend.data() + done, step);
    const std::uint32_t digits = std::uint32_t(value / divisor);
    if (step == kLimbDigits) {
      Write9(digits, buffer + done + step);
    } else {
      WriteFixed(digits, step, buffer + done + step);
    }
    remainder = value % divisor;
    done += step;
    step = kLimbDigits;
  }
  return Canonical(buffer, dividend.size());
}

// Knuth's algorithm D in base 10^9; divisor has at least two limbs, top limb non-zero,
// dividend at least as many limbs. quotient receives uCount - vCount + 1 limbs.
void DivideLimbs(const std::uint32_t* u, std::size_t uCount, const std::uint32_t* v,
                 std::size_t vCount, std::uint32_t* quotient) {
  // Scale both so the divisor's top limb is at least half the base; that keeps the trial
  // quotient from the top limbs at most one too large.
  const std::uint64_t scale = kLimbBase / (std::uint64_t(v[vCount - 1]) + 1);
  Limbs un(uCount + 1);
  Limbs vn(vCount);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < vCount; ++i) {
    const std::uint64_t t = v[i] * scale + carry;
    vn[i] = std::uint32_t(t % kLimbBase);
    carry = t / kLimbBase;
  }
  carry = 0;
  for (std::size_t i = 0; i < uCount; ++i) {
    const std::uint64_t t = u[i] * scale + carry;
    un[i] = std::uint32_t(t % kLimbBase);
    carry = t / kLimbBase;
  }
  un[uCount] = std::uint32_t(carry);

  const std::uint64_t vTop = vn[vCount - 1];
  const std::uint64_t vNext = vn[vCount - 2];
  for (std::size_t j = uCount - vCount + 1; j-- > 0;) {
    const std::uint64_t top2 = std::uint64_t(un[j + vCount]) * kLimbBase + un[j + vCount - 1];
    std::uint64_t qHat = top2 / vTop;
    std::uint64_t rHat = top2 % vTop;
    while (qHat >= kLimbBase || qHat * vNext > rHat * kLimbBase + un[j + vCount - 2]) {
      --qHat;
      rHat += vTop;
      if (rHat >= kLimbBase) break;
    }

    std::uint64_t productCarry = 0;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < vCount; ++i) {
      const std::uint64_t product = qHat * vn[i] + productCarry;
      productCarry = product / kLimbBase;
      std::int64_t t = std::int64_t(un[i + j]) - std::int64_t(product % kLimbBase) - borrow;
      borrow = t < 0;
      if (borrow) t += std::int64_t(kLimbBase);
      un[i + j] = std::uint32_t(t);
    }
    std::int64_t top = std::int64_t(un[j + vCount]) - std::int64_t(productCarry) - borrow;
    if (top < 0) {
      // qHat was one too large (rare): add the divisor back once; top returns to zero.
      --qHat;
      std::uint64_t addCarry = 0;
      for (std::size_t i = 0; i < vCount; ++i) {
        const std::uint64_t sum = std::uint64_t(un[i + j]) + vn[i] + addCarry;
        addCarry = sum >= kLimbBase;
        un[i + j] = std::uint32_t(addCarry ? sum - kLimbBase : sum);
      }
      top += std::int64_t(addCarry);
    }
    un[j + vCount] = std::uint32_t(top);
    quotient[j] = std::uint32_t(qHat);
  }
}

}  // namespace

std::size_t FirstNonDigit(std::string_view text) {
  std::size_t i = 0;
  while (i + 8 <= text.size() && AllDigits(Load8(text.data() + i))) i += 8;
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i] - '0') > 9) return i;
  }
  return kNoFault;
}

std::string_view AddDigits(std::string_view a, std::string_view b, char* buffer) {
  const std::string_view longer = a.size() >= b.size() ? a : b;
  const std::string_view shorter = a.size() >= b.size() ? b : a;
  const std::size_t n = longer.size();
  const std::size_t m = shorter.size();
  // Digit i from the right goes to buffer[n - i]; buffer[0] is the spare slot for a carry.
  const char* const longEnd = longer.data() + n;
  const char* const shortEnd = shorter.data() + m;
  char* const out = buffer + n + 1;  // one past the units digit
  unsigned carry = 0;
  std::size_t i = 0;
  for (; i + 8 <= m; i += 8) {
    StoreDigitWord(out - i,
                   AddDigitWords(DigitWord(longEnd - i), DigitWord(shortEnd - i), carry));
  }
  for (; i < m; ++i) {
    const int sum = DigitAt(longer, n - 1 - i) + DigitAt(shorter, m - 1 - i) + int(carry);
    carry = sum >= 10;
    out[-1 - std::ptrdiff_t(i)] = char('0' + sum - 10 * int(carry));
  }
  // Past the shorter operand only a carry can change digits; once it is gone, copy.
  for (; i + 8 <= n && carry; i += 8) {
    StoreDigitWord(out - i, AddDigitWords(DigitWord(longEnd - i), 0, carry));
  }
  for (; i < n && carry; ++i) {
    const int sum = DigitAt(longer, n - 1 - i) + 1;
    carry = sum >= 10;
    out[-1 - std::ptrdiff_t(i)] = char('0' + sum - 10 * int(carry));
  }
  if (i < n) std::memcpy(buffer + 1, longer.data(), n - i);
  buffer[0] = char('0' + carry);
  if (carry) return {buffer, n + 1};
  return Canonical(buffer + 1, n);
}

std::string_view SubtractDigits(std::string_view big, std::string_view small, char* buffer) {
  return SubtractWithinWidth(big, small, buffer);
}

std::string_view SubtractWithinWidth(std::string_view minuend, std::string_view subtrahend,
                                     char* buffer) {
  const std::size_t n = minuend.size();
  const std::size_t counted = std::min(n, subtrahend.size());
  const char* const minuendEnd = minuend.data() + n;
  const char* const subtrahendEnd = subtrahend.data() + subtrahend.size();
  char* const out = buffer + n;
  unsigned borrow = 0;
  std::size_t i = 0;
  for (; i + 8 <= counted; i += 8) {
    StoreDigitWord(out - i, SubtractDigitWords(DigitWord(minuendEnd - i),
                                               DigitWord(subtrahendEnd - i), borrow));
  }
  for (; i < counted; ++i) {
    const int taken = DigitAt(subtrahend, subtrahend.size() - 1 - i) + int(borrow);
    const int digit = DigitAt(minuend, n - 1 - i);
    borrow = digit < taken;
    out[-1 - std::ptrdiff_t(i)] = char('0' + digit + 10 * int(borrow) - taken);
  }
  // Past the subtrahend only a borrow can change digits; once it is gone, copy.
  for (; i + 8 <= n && borrow; i += 8) {
    StoreDigitWord(out - i, SubtractDigitWords(DigitWord(minuendEnd - i), 0, borrow));
  }
  for (; i < n && borrow; ++i) {
    const int digit = DigitAt(minuend, n - 1 - i);
    borrow = digit < 1;
    out[-1 - std::ptrdiff_t(i)] = char('0' + digit + 10 * int(borrow) - 1);
  }
  if (i < n) std::memcpy(buffer, minuend.data(), n - i);
  return Canonical(buffer, n);
}

std::string_view MultiplyDigits(std::string_view a, std::string_view b, char* buffer) {
  if (a.empty() || b.empty()) return Canonical(buffer, 0);
  if (a.size() + b.size() <= kWordDigits) return WordToText(ParseWord(a) * ParseWord(b), buffer);
  Limbs x(LimbCount(a.size()));
  Limbs y(LimbCount(b.size()));
  const std::size_t xCount = ToLimbs(a, x.data());
  const std::size_t yCount = ToLimbs(b, y.data());
  Limbs product(xCount + yCount);
  std::fill(product.data(), product.data() + xCount + yCount, 0u);
  for (std::size_t i = 0; i < xCount; ++i) {
    std::uint64_t carry = 0;
    const std::uint64_t xi = x[i];
    for (std::size_t j = 0; j < yCount; ++j) {
      const std::uint64_t t = xi * y[j] + product[i + j] + carry;
      product[i + j] = std::uint32_t(t % kLimbBase);
      carry = t / kLimbBase;
    }
    product[i + yCount] = std::uint32_t(carry);
  }
  return LimbsToText(product.data(), TrimTopZeroLimbs(product.data(), xCount + yCount), buffer);
}

std::string_view DivideDigits(std::string_view dividend, std::string_view divisor,
                              char* buffer) {
  const int order = CompareCanonical(dividend, divisor);
  if (order < 0) return Canonical(buffer, 0);
  if (order == 0) {
    buffer[0] = '1';
    return {buffer, 1};
  }
  if (dividend.size() <= kWordDigits) {
    return WordToText(ParseWord(dividend) / ParseWord(divisor), buffer);
  }
  if (divisor.size() <= kLimbDigits) {
    return DivideBySmall(dividend, ParseRun(divisor.data(), divisor.size()), buffer);
  }
  Limbs u(LimbCount(dividend.size()));
  Limbs v(LimbCount(divisor.size()));
  const std::size_t uCount = ToLimbs(dividend, u.data());
  const std::size_t vCount = ToLimbs(divisor, v.data());
  const std::size_t qCount = uCount - vCount + 1;
  Limbs quotient(qCount);
  DivideLimbs(u.data(), uCount, v.data(), vCount, quotient.data());
  return LimbsToText(quotient.data(), TrimTopZeroLimbs(quotient.data(), qCount), buffer);
}

}  // namespace game::bignum_detail

#undef HOT
