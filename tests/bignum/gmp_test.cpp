// StringMath against GMP on canonical operands: an independent implementation of the same
// numbers, so a fault shared by StringMath and the literal reference would still show here.
// Operands run past the lengths in play (up to a few hundred digits) so that the working
// arrays that spill to the heap are covered too, and many are built from nine-digit blocks
// near 0, 10^9 / 2 and 10^9, where the carries and the quotient estimates of the fast
// kernels are at their edges.
#include <gmp.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bignum/random_digits.h"
#include "game/bignum/string_math.h"

namespace {

using bignum_testing::RandomCanonical;
using bignum_testing::Rng;
using game::StringMath;

constexpr std::size_t kCasesPerOperation = 300'000;

class Mpz {
 public:
  Mpz() { mpz_init(value_); }
  explicit Mpz(const std::string& text) {
    if (mpz_init_set_str(value_, text.c_str(), 10) != 0) throw std::runtime_error(text);
  }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(value_); }
  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }
  std::string Text() const {
    std::unique_ptr<char, void (*)(void*)> text(mpz_get_str(nullptr, 10, value_), std::free);
    return text.get();
  }

 private:
  mpz_t value_;
};

std::size_t DrawLength(Rng& rng) {
  const unsigned bucket = rng() % 100;
  if (bucket < 90) return 1 + rng() % 80;
  return 81 + rng() % 560;
}

// Nine-digit blocks at the edges of a limb, most significant block first.
std::string LimbEdges(Rng& rng, std::size_t length) {
  static const char* const kBlocks[] = {"000000000", "000000001", "499999999", "500000000",
                                        "500000001", "999999998", "999999999", "100000000"};
  std::string digits;
  while (digits.size() < length) {
    digits += rng() % 4 == 0 ? RandomCanonical(rng, 9) : kBlocks[rng() % std::size(kBlocks)];
  }
  digits.erase(0, digits.size() - length);
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

std::string DrawCanonical(Rng& rng) {
  const std::size_t length = DrawLength(rng);
  const unsigned shape = rng() % 100;
  if (shape < 3) return "0";
  if (shape < 8) return std::string(length, '9');
  if (shape < 12) return "1" + std::string(length - 1, '0');
  if (shape < 40) return LimbEdges(rng, length);
  return RandomCanonical(rng, length);
}

struct Case {
  std::string a, b;
};

std::string Describe(const char* op, const Case& c) {
  return std::string(op) + "(\"" + c.a + "\", \"" + c.b + "\")";
}

TEST(StringMathGmp, Addition) {
  Rng rng(101);
  for (std::size_t i = 0; i < kCasesPerOperation; ++i) {
    const Case c{DrawCanonical(rng), DrawCanonical(rng)};
    Mpz sum;
    mpz_add(sum.get(), Mpz(c.a).get(), Mpz(c.b).get());
    ASSERT_EQ(StringMath::CongSoNguyen(c.a, c.b), sum.Text()) << Describe("CongSoNguyen", c);
  }
}

TEST(StringMathGmp, Subtraction) {
  Rng rng(102);
  for (std::size_t i = 0; i < kCasesPerOperation; ++i) {
    Case c{DrawCanonical(rng), DrawCanonical(rng)};
    if (rng() % 4 == 0 && c.a.size() > 1) {
      // The same leading digits: the difference is short and the borrow runs far.
      c.b = c.a.substr(0, 1 + rng() % (c.a.size() - 1));
      c.b += bignum_testing::RandomDigits(rng, c.a.size() - c.b.size());
    }
    Mpz a(c.a), b(c.b);
    if (mpz_cmp(a.get(), b.get()) < 0) {
      std::swap(c.a, c.b);
      mpz_swap(a.get(), b.get());
    }
    Mpz difference;
    mpz_sub(difference.get(), a.get(), b.get());
    ASSERT_EQ(StringMath::TruSoNguyen(c.a, c.b), difference.Text()) << Describe("TruSoNguyen", c);
  }
}

TEST(StringMathGmp, Multiplication) {
  Rng rng(103);
  for (std::size_t i = 0; i < kCasesPerOperation; ++i) {
    Case c{DrawCanonical(rng), DrawCanonical(rng)};
    if (rng() % 3 == 0) c.b = std::to_string(1 + rng() % 999);  // a level
    Mpz product;
    mpz_mul(product.get(), Mpz(c.a).get(), Mpz(c.b).get());
    ASSERT_EQ(StringMath::NhanSoNguyen(c.a, c.b), product.Text()) << Describe("NhanSoNguyen", c);
  }
}

TEST(StringMathGmp, Division) {
  Rng rng(104);
  for (std::size_t i = 0; i < kCasesPerOperation; ++i) {
    Case c{DrawCanonical(rng), DrawCanonical(rng)};
    const unsigned shape = rng() % 100;
    if (shape < 20) {
      c.b = std::to_string(1 + rng() % 86400);  // a number of seconds
    } else if (shape < 60) {
      // Dividend = quotient * divisor + remainder with each part at an edge: the quotient
      // digits and the remainder sit right where an estimate is off by one.
      Mpz divisor(c.b);
      if (mpz_sgn(divisor.get()) == 0) mpz_set_ui(divisor.get(), 7);
      Mpz quotient(rng() % 2 ? DrawCanonical(rng) : std::string(1 + rng() % 40, '9'));
      Mpz dividend;
      mpz_mul(dividend.get(), quotient.get(), divisor.get());
      const unsigned rest = rng() % 3;
      if (rest == 1) {
        mpz_sub_ui(dividend.get(), dividend.get(), 1);
        if (mpz_sgn(dividend.get()) < 0) mpz_set_ui(dividend.get(), 0);
      } else if (rest == 2) {
        mpz_add(dividend.get(), dividend.get(), divisor.get());
        mpz_sub_ui(dividend.get(), dividend.get(), 1);
      }
      c.a = dividend.Text();
      c.b = divisor.Text();
    }
    if (c.b == "0") c.b = "1";
    Mpz quotient;
    mpz_fdiv_q(quotient.get(), Mpz(c.a).get(), Mpz(c.b).get());
    ASSERT_EQ(StringMath::ChiaSoNguyen(c.a, c.b), quotient.Text()) << Describe("ChiaSoNguyen", c);
  }
}

TEST(StringMathGmp, Comparison) {
  Rng rng(105);
  for (std::size_t i = 0; i < kCasesPerOperation; ++i) {
    Case c{DrawCanonical(rng), ""};
    const unsigned shape = rng() % 3;
    if (shape == 0) {
      c.b = c.a;
    } else if (shape == 1) {
      c.b = c.a;  // one digit changed somewhere
      const std::size_t at = rng() % c.b.size();
      c.b[at] = char('0' + rng() % 10);
      if (c.b.size() > 1 && c.b[0] == '0') c.b[0] = '1';
    } else {
      c.b = DrawCanonical(rng);
    }
    const int order = mpz_cmp(Mpz(c.a).get(), Mpz(c.b).get());
    ASSERT_EQ(StringMath::NumBigger(c.a, c.b, false), order > 0) << Describe("NumBigger", c);
    ASSERT_EQ(StringMath::NumBigger(c.a, c.b, true), order >= 0) << Describe("NumBigger", c);
  }
}

// Eight-digit blocks at the edges of a block, most significant block first: the division
// works in blocks of eight and steps of sixteen digits, products by a short factor in blocks
// of eight. A leading "1" block gives a divisor whose top blocks are as small as they can
// be, where the long division's trial quotient is furthest off and has to be mended.
std::string BlockEdges(Rng& rng, std::size_t length) {
  static const char* const kBlocks[] = {"00000000", "00000001", "49999999", "50000000",
                                        "99999999", "10000000", "00000010", "99999990"};
  std::string digits;
  while (digits.size() < length) {
    digits += rng() % 4 == 0 ? RandomCanonical(rng, 8) : kBlocks[rng() % std::size(kBlocks)];
  }
  digits.erase(0, digits.size() - length);
  if (rng() % 3 == 0) digits[0] = '1';
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

TEST(StringMathGmp, EightDigitBlockEdges) {
  // Around the block and step sizes, the word-sized paths (19 digits and under) and the
  // short-factor path (8 digits and under).
  static constexpr std::size_t kLengths[] = {1,  2,  7,  8,  9,  12, 15, 16, 17, 18, 19, 20,
                                             21, 23, 24, 25, 31, 32, 33, 40, 47, 48, 49, 64, 65};
  const auto length = [](Rng& rng) { return kLengths[rng() % std::size(kLengths)]; };
  Rng rng(106);
  for (std::size_t i = 0; i < 200'000; ++i) {
    Case c{BlockEdges(rng, length(rng)), BlockEdges(rng, length(rng))};
    if (rng() % 3 == 0) c.b = BlockEdges(rng, 1 + rng() % 9);  // a short factor or divisor
    Mpz a(c.a), b(c.b), product;
    mpz_mul(product.get(), a.get(), b.get());
    ASSERT_EQ(StringMath::NhanSoNguyen(c.a, c.b), product.Text()) << Describe("NhanSoNguyen", c);
    if (mpz_sgn(b.get()) == 0) continue;
    // A dividend of quotient * divisor plus a remainder of zero, one less than the divisor
    // or anything in between: the quotient's digits at the edges of what a step can give.
    Mpz quotient(BlockEdges(rng, length(rng))), dividend;
    mpz_mul(dividend.get(), quotient.get(), b.get());
    const unsigned rest = rng() % 3;
    if (rest == 1) {
      mpz_add(dividend.get(), dividend.get(), b.get());
      mpz_sub_ui(dividend.get(), dividend.get(), 1);
    } else if (rest == 2) {
      mpz_add(dividend.get(), dividend.get(), a.get());
    }
    const Case division{dividend.Text(), c.b};
    Mpz expected;
    mpz_fdiv_q(expected.get(), dividend.get(), b.get());
    ASSERT_EQ(StringMath::ChiaSoNguyen(division.a, division.b), expected.Text())
        << Describe("ChiaSoNguyen", division);
  }
}

}  // namespace
