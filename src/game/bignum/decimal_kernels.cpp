#include "game/bignum/decimal_kernels.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The vector digit writes and the processor's own wide division where it has them; the
// portable forms elsewhere (the browser build). FIRETOWN_PORTABLE_DIGITS asks for the
// portable forms alone, so they can be checked on any machine.
#if defined(__SSE2__) && !defined(FIRETOWN_PORTABLE_DIGITS)
#define FIRETOWN_SSE2_DIGITS 1
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && !defined(FIRETOWN_PORTABLE_DIGITS)
#define FIRETOWN_X86_DIVIDE 1
#endif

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

HOT std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

HOT void Store8(char* p, std::uint64_t word) { std::memcpy(p, &word, 8); }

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

// Eight digit values (0-9) in the bytes of a word, the most significant in the lowest byte,
// as one number.
HOT std::uint32_t CombineDigits(std::uint64_t w) {
  w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FFu;      // pairs
  w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFFu;    // fours
  return std::uint32_t((w * 10000 + (w >> 32)) & 0xFFFFFFFFu);
}

// Eight digit characters as their value, most significant first.
HOT std::uint32_t Parse8(const char* p) { return CombineDigits(Load8(p) - kZeroChars); }

// The first `length` (1-8) digits at p as their value. Reads eight characters, so the text
// must go on to p + 8: the ones past `length` are shifted out, zeros coming in ahead.
HOT std::uint32_t ParsePrefix(const char* p, std::size_t length) {
  return CombineDigits((Load8(p) - kZeroChars) << (8 * (8 - length)));
}

// The first `length` (1-16) digits at p; the text must go on to p + 8 at least.
HOT std::uint64_t ParseHead(const char* p, std::size_t length) {
  if (length <= 8) return ParsePrefix(p, length);
  return std::uint64_t(ParsePrefix(p, length - 8)) * 100'000'000u + Parse8(p + length - 8);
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

// Division of a two-word value by a word; the caller makes sure the quotient fits a word.
HOT std::uint64_t DivideWide(unsigned __int128 value, std::uint64_t divisor,
                            std::uint64_t& remainder) {
#if defined(FIRETOWN_X86_DIVIDE)
  // The compiler would call its general 128-bit division; the processor has this one.
  std::uint64_t quotient;
  std::uint64_t rest;
  __asm__("divq %[divisor]"
          : "=a"(quotient), "=d"(rest)
          : [divisor] "r"(divisor), "a"(std::uint64_t(value)), "d"(std::uint64_t(value >> 64)));
  remainder = rest;
  return quotient;
#else
  remainder = std::uint64_t(value % divisor);
  return std::uint64_t(value / divisor);
#endif
}

// Sixteen digits: the step of the one-word division and the pair of blocks the products of
// a short factor are written in.
constexpr std::size_t kBlockDigits = 8;
constexpr std::uint64_t kBlockBase = 100'000'000u;
constexpr std::size_t kWideDigits = 16;
constexpr std::uint64_t kWideBase = kBlockBase * kBlockBase;

HOT std::uint64_t Parse16(const char* p) {
  return std::uint64_t(Parse8(p)) * kBlockBase + Parse8(p + 8);
}

// Two values below 10^8 as sixteen characters at p, high's digits first. The same splits
// as Write8 (into fours, pairs, digits), done for both values in one vector register.
HOT void Write16(char* p, std::uint32_t high, std::uint32_t low) {
#if defined(FIRETOWN_SSE2_DIGITS)
  const __m128i values = _mm_set_epi64x(low, high);
  // value / 10000 as (value * 0xd1b71759) >> 45, exact below 2^32.
  const __m128i fours = _mm_srli_epi64(_mm_mul_epu32(values, _mm_set1_epi64x(0xd1b71759)), 45);
  const __m128i lowFours = _mm_sub_epi32(values, _mm_mul_epu32(fours, _mm_set1_epi64x(10000)));
  const __m128i quads = _mm_or_si128(fours, _mm_slli_epi64(lowFours, 32));
  // x / 100 as (x * 5243) >> 19 and x / 10 as (x * 103) >> 10 in sixteen-bit lanes.
  const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(quads, _mm_set1_epi16(5243)), 3);
  const __m128i pairs = _mm_or_si128(
      hundreds,
      _mm_slli_epi32(_mm_sub_epi16(quads, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100))), 16));
  const __m128i tens = _mm_srli_epi16(_mm_mullo_epi16(pairs, _mm_set1_epi16(103)), 10);
  const __m128i digits = _mm_or_si128(
      tens, _mm_slli_epi16(_mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10))), 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_add_epi8(digits, _mm_set1_epi8('0')));
#else
  Write8(p, high);
  Write8(p + 8, low);
#endif
}

// value below 10^16 as exactly sixteen digits ending just before `end`.
HOT void WriteWide(std::uint64_t value, char* end) {
  Write16(end - kWideDigits, std::uint32_t(value / kBlockBase), std::uint32_t(value % kBlockBase));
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

// Texts of up to 19 digits fit one machine word (10^19 - 1 < 2^64): the short amounts of
// most of a game are a single multiplication or division.
constexpr std::size_t kWordDigits = 19;

std::uint64_t ParseWord(std::string_view digits) {
  std::size_t i = digits.size() % 8;
  std::uint64_t value = ParseRun(digits.data(), i);
  for (; i < digits.size(); i += 8) value = value * 100'000'000u + Parse8(digits.data() + i);
  return value;
}

// Number of decimal digits of value (1 for zero). Worked out from the value rather than by
// reading back digits just written: a read that spans several fresh stores has to wait for
// them to reach the cache.
HOT std::size_t DigitCount(std::uint64_t value) {
  static constexpr std::uint64_t kPowers[20] = {1u,
                                                10u,
                                                100u,
                                                1'000u,
                                                10'000u,
                                                100'000u,
                                                1'000'000u,
                                                10'000'000u,
                                                100'000'000u,
                                                1'000'000'000u,
                                                10'000'000'000u,
                                                100'000'000'000u,
                                                1'000'000'000'000u,
                                                10'000'000'000'000u,
                                                100'000'000'000'000u,
                                                1'000'000'000'000'000u,
                                                10'000'000'000'000'000u,
                                                100'000'000'000'000'000u,
                                                1'000'000'000'000'000'000u,
                                                10'000'000'000'000'000'000u};
  // log10(2) ~ 1233 / 4096: the bit length gives the digit count or one more.
  const std::size_t guess = std::size_t(std::bit_width(value | 1) * 1233) >> 12;
  return guess + (value >= kPowers[guess]);
}

// The value's digits, ending just before `end`: whole blocks of eight digits, only as many
// as the value needs (up to 24 characters before `end` are written).
HOT std::string_view WordToTextEndingAt(std::uint64_t value, char* end) {
  constexpr std::uint64_t kBlock = 100'000'000u;
  const std::size_t length = DigitCount(value);
  Write8(end - 8, std::uint32_t(value % kBlock));
  if (value >= kBlock) {
    value /= kBlock;
    Write8(end - 16, std::uint32_t(value % kBlock));
    if (value >= kBlock) Write8(end - 24, std::uint32_t(value / kBlock));  // at most 1844
  }
  return {end - length, length};
}

// A value of at most 20 digits, around the start of buffer.
HOT std::string_view WordToText(std::uint64_t value, char* buffer) {
  return WordToTextEndingAt(value, buffer + 20);
}

// Prints limbs [0, count) with the top limb non-zero (count 0 prints "0"): every limb as
// nine digits from the units up, then the top limb's padding skipped.
std::string_view LimbsToText(const std::uint32_t* limbs, std::size_t count, char* buffer) {
  if (count == 0) return "0";
  char* const end = buffer + count * kLimbDigits;
  char* out = end;
  for (std::size_t i = 0; i < count; ++i, out -= kLimbDigits) Write9(limbs[i], out);
  const char* const first = buffer + kLimbDigits - DigitCount(limbs[count - 1]);
  return {first, std::size_t(end - first)};
}

// Blocks of eight digits, block 0 the last eight. The text must be at least eight digits
// long (the top block is read as a prefix). Returns the number of blocks.
std::size_t ToBlocks(std::string_view digits, std::uint32_t* blocks) {
  std::size_t count = 0;
  std::size_t end = digits.size();
  for (; end >= kBlockDigits; end -= kBlockDigits) blocks[count++] = Parse8(digits.data() + end - kBlockDigits);
  if (end > 0) blocks[count++] = ParsePrefix(digits.data(), end);
  return count;
}

std::size_t BlockCount(std::size_t digitCount) {
  return (digitCount + kBlockDigits - 1) / kBlockDigits;
}

// Prints blocks [0, count), the top one not zero and count at least one: two blocks at a
// time from the units up, then the top block's padding skipped.
std::string_view BlocksToText(const std::uint32_t* blocks, std::size_t count, char* buffer) {
  char* const end = buffer + count * kBlockDigits;
  char* out = end;
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    out -= kWideDigits;
    Write16(out, blocks[i + 1], blocks[i]);
  }
  if (i < count) Write8(out - kBlockDigits, blocks[i]);
  const char* const first = buffer + kBlockDigits - DigitCount(blocks[count - 1]);
  return {first, std::size_t(end - first)};
}

std::size_t TrimTopZeroLimbs(const std::uint32_t* limbs, std::size_t count) {
  while (count > 0 && limbs[count - 1] == 0) --count;
  return count;
}

// Long division by a divisor that fits one word, sixteen digits of the dividend at a time:
// the remainder stays below the divisor, so each step's quotient is below 10^16 and one
// wide division gives it. Each step's digits are written in full where the dividend's
// digits stand; the quotient starts at the first step with a digit that is not zero.
std::string_view DivideByWord(std::string_view dividend, std::uint64_t divisor, char* buffer) {
  const std::size_t n = dividend.size();
  std::size_t done = n % kWideDigits;
  if (done == 0) done = kWideDigits;
  const std::uint64_t head = ParseHead(dividend.data(), done);  // n is above 19
  std::uint64_t remainder = head % divisor;
  std::uint64_t digits = head / divisor;
  WriteWide(digits, buffer + done);  // up to 15 zeros before the buffer
  // The dividend is larger than the divisor, so some step's digits are not all zeros.
  const char* first = digits != 0 ? buffer + done - DigitCount(digits) : nullptr;
  for (; done < n; done += kWideDigits) {
    const unsigned __int128 shifted =
        static_cast<unsigned __int128>(remainder) * kWideBase + Parse16(dividend.data() + done);
    digits = DivideWide(shifted, divisor, remainder);
    char* const end = buffer + done + kWideDigits;
    WriteWide(digits, end);
    if (first == nullptr && digits != 0) first = end - DigitCount(digits);
  }
  return {first, std::size_t(buffer + n - first)};
}

// The product of a text and a factor below 10^8, in blocks of eight digits from the units,
// written right-aligned two blocks at a time. The factor being below the block base keeps
// each block's carry below it too, so a block's product and its split into digits and
// carry do not wait on the block before; only adding the carry does.
std::string_view MultiplyBySmall(std::string_view digits, std::uint64_t factor, char* buffer) {
  // Every block is written in full, the carry's too: the top one starts at most seven chars
  // before the buffer.
  char* const end = buffer + digits.size() + kBlockDigits;
  char* out = end;
  std::uint64_t carry = 0;
  const auto nextBlock = [&](std::size_t& left) {
    const std::size_t width = left > kBlockDigits ? kBlockDigits : left;
    left -= width;
    // The text is at least twelve digits long, so the top block may read eight chars.
    const std::uint64_t product =
        (width == kBlockDigits ? Parse8(digits.data() + left) : ParsePrefix(digits.data(), width)) *
        std::uint64_t(factor);
    std::uint64_t block = product % kBlockBase + carry;
    carry = product / kBlockBase;
    if (block >= kBlockBase) {
      block -= kBlockBase;
      ++carry;
    }
    return std::uint32_t(block);
  };
  std::size_t left = digits.size();
  std::uint32_t top = 0;
  while (left > 0) {
    const std::uint32_t low = nextBlock(left);
    if (left == 0) {  // an odd count of blocks: the last one on its own
      out -= kBlockDigits;
      Write8(out, low);
      top = low;
      break;
    }
    top = nextBlock(left);
    out -= kWideDigits;
    Write16(out, top, low);
  }
  // The carry (below the factor) is written as one more block either way. When it is not
  // zero the top block was full and the carry's digits lead; otherwise the top block may
  // have been short and its padding is skipped (the product is not zero). Chosen without a
  // branch: whether the last block carries is as good as random.
  out -= kBlockDigits;
  Write8(out, std::uint32_t(carry));
  const std::uint64_t lead = carry != 0 ? carry : top;
  const std::size_t leadEnd = carry != 0 ? kBlockDigits : 2 * kBlockDigits;
  const char* const first = out + leadEnd - DigitCount(lead);
  return {first, std::size_t(end - first)};
}

// Long division (Knuth's algorithm D) in base 10^8, blocks of eight digits read and written
// eight and sixteen at a time, in place: u has uCount + 1 limbs (the last one spare) and
// ends as the remainder; v has at least two limbs, its top limb non-zero. quotient receives
// uCount - vCount + 1 limbs.
void DivideLimbs(std::uint32_t* u, std::size_t uCount, std::uint32_t* v, std::size_t vCount,
                 std::uint32_t* quotient) {
  // The trial quotient: the top three limbs of the window over the top two of the divisor,
  // in one wide division. It is never too small, and at most two too large (the add-back
  // below mends that), which happens about once in (top two limbs of the divisor) / base
  // digits: rarely enough that scaling the operands first, as the textbook does to keep
  // the trial close, costs more than it saves. No trial-and-decrement loop either, whose
  // branches go either way.
  u[uCount] = 0;
  const std::uint64_t vTop2 = std::uint64_t(v[vCount - 1]) * kBlockBase + v[vCount - 2];
  for (std::size_t j = uCount - vCount + 1; j-- > 0;) {
    std::uint32_t* const window = u + j;  // the vCount + 1 limbs this quotient digit works on
    const unsigned __int128 top3 =
        static_cast<unsigned __int128>(std::uint64_t(window[vCount]) * kBlockBase +
                                       window[vCount - 1]) *
            kBlockBase +
        window[vCount - 2];
    std::uint64_t rest;
    // The window is below base * v, so the quotient is below base * (1 + 1 / vTop2), and
    // vTop2 is at least the base: it fits a word.
    std::uint64_t qHat = DivideWide(top3, vTop2, rest);
    if (qHat >= kBlockBase) qHat = kBlockBase - 1;
    if (qHat == 0) {  // often the top digit: nothing to take away
      quotient[j] = 0;
      continue;
    }

    // window -= qHat * v. Each limb's product splits into digits and a carry on its own;
    // what runs from limb to limb is only that carry plus the borrows (at most two, since
    // the carry is at most the base).
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < vCount; ++i) {
      const std::uint64_t product = qHat * v[i];
      const std::int64_t t = std::int64_t(window[i]) - std::int64_t(product % kBlockBase) -
                             std::int64_t(carry);
      const std::uint64_t borrows = std::uint64_t(t < 0) + std::uint64_t(t < -std::int64_t(kBlockBase));
      window[i] = std::uint32_t(t + std::int64_t(borrows * kBlockBase));
      carry = product / kBlockBase + borrows;
    }
    std::int64_t top = std::int64_t(window[vCount]) - std::int64_t(carry);
    while (top < 0) {
      // qHat was too large (rare): add the divisor back until top returns to zero.
      --qHat;
      std::uint64_t addCarry = 0;
      for (std::size_t i = 0; i < vCount; ++i) {
        const std::uint64_t sum = std::uint64_t(window[i]) + v[i] + addCarry;
        addCarry = sum >= kBlockBase;
        window[i] = std::uint32_t(addCarry ? sum - kBlockBase : sum);
      }
      top += std::int64_t(addCarry);
    }
    window[vCount] = std::uint32_t(top);
    quotient[j] = std::uint32_t(qHat);
  }
}

}  // namespace

std::size_t FirstNonDigit(std::string_view text) {
  if (AllDigitChars(text)) return kNoFault;
  for (std::size_t i = 0; i < text.size(); ++i) {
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
  // A level, a price factor, "60": one operand of a single limb.
  if (b.size() <= kBlockDigits) return MultiplyBySmall(a, ParseRun(b.data(), b.size()), buffer);
  if (a.size() <= kBlockDigits) return MultiplyBySmall(b, ParseRun(a.data(), a.size()), buffer);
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
  if (divisor.size() <= kWordDigits) return DivideByWord(dividend, ParseWord(divisor), buffer);
  Limbs u(BlockCount(dividend.size()) + 1);
  Limbs v(BlockCount(divisor.size()));
  const std::size_t uCount = ToBlocks(dividend, u.data());
  const std::size_t vCount = ToBlocks(divisor, v.data());
  const std::size_t qCount = uCount - vCount + 1;
  Limbs quotient(qCount);
  DivideLimbs(u.data(), uCount, v.data(), vCount, quotient.data());
  // The dividend is larger than the divisor: the quotient is not zero.
  return BlocksToText(quotient.data(), TrimTopZeroLimbs(quotient.data(), qCount), buffer);
}

}  // namespace game::bignum_detail

#undef HOT
#undef FIRETOWN_SSE2_DIGITS
#undef FIRETOWN_X86_DIVIDE
