#include "game/bignum/decimal_kernels.h"

#include <algorithm>

namespace game::bignum_detail {
namespace {

constexpr std::uint64_t kLimbBase = 1'000'000'000;
constexpr std::size_t kLimbDigits = 9;
// 32 limbs hold 288 digits: amounts in play stay far below that, so limbs stay on the stack.
constexpr std::size_t kInlineLimbs = 32;
using Limbs = ScratchArray<std::uint32_t, kInlineLimbs>;

int DigitAt(std::string_view text, std::size_t index) { return text[index] - '0'; }

// Drops leading '0's of a digit run written in buffer; an all-zero run becomes "0".
std::string_view Canonical(const char* first, std::size_t length) {
  std::size_t skip = 0;
  while (skip + 1 < length && first[skip] == '0') ++skip;
  if (length == 0) return "0";
  return {first + skip, length - skip};
}

std::uint32_t ParseRun(const char* first, std::size_t length) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < length; ++i) value = value * 10 + std::uint32_t(first[i] - '0');
  return value;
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

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes value as exactly `width` digits, zero-padded, ending just before `end`.
void WriteFixed(std::uint32_t value, std::size_t width, char* end) {
  while (width >= 2) {
    const char* pair = kDigitPairs + 2 * (value % 100);
    value /= 100;
    *--end = pair[1];
    *--end = pair[0];
    width -= 2;
  }
  if (width == 1) *--end = char('0' + value % 10);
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
    WriteFixed(limbs[i], kLimbDigits, end);
    end -= kLimbDigits;
  }
  WriteFixed(limbs[count - 1], topWidth, end);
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
    // remainder < divisor < 10^9, so the shifted value stays below 10^18.
    std::uint64_t value = remainder;
    for (std::size_t i = 0; i < step; ++i) value *= 10;
    value += ParseRun(dividend.data() + done, step);
    WriteFixed(std::uint32_t(value / divisor), step, buffer + done + step);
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

std::string_view AddDigits(std::string_view a, std::string_view b, char* buffer) {
  const std::string_view longer = a.size() >= b.size() ? a : b;
  const std::string_view shorter = a.size() >= b.size() ? b : a;
  const std::size_t n = longer.size();
  // Digit i from the right goes to buffer[n - i]; buffer[0] is the spare slot for a carry.
  int carry = 0;
  std::size_t i = 0;
  for (; i < shorter.size(); ++i) {
    const int sum = DigitAt(longer, n - 1 - i) + DigitAt(shorter, shorter.size() - 1 - i) + carry;
    carry = sum >= 10;
    buffer[n - i] = char('0' + sum - 10 * carry);
  }
  for (; i < n; ++i) {
    const int sum = DigitAt(longer, n - 1 - i) + carry;
    carry = sum >= 10;
    buffer[n - i] = char('0' + sum - 10 * carry);
  }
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
  int borrow = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int taken = (i < counted ? DigitAt(subtrahend, subtrahend.size() - 1 - i) : 0) + borrow;
    const int digit = DigitAt(minuend, n - 1 - i);
    borrow = digit < taken;
    buffer[n - 1 - i] = char('0' + digit + 10 * borrow - taken);
  }
  return Canonical(buffer, n);
}

std::string_view MultiplyDigits(std::string_view a, std::string_view b, char* buffer) {
  if (a.empty() || b.empty()) return Canonical(buffer, 0);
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
