// Differential test: for every operation, a million random inputs go through the game's
// StringMath and through the literal reference, and both must agree: same text, or both a
// format error. Inputs mix canonical and non-canonical texts (leading zeros, the empty text,
// all zeros, all nines), lengths 0 to 80 weighted towards the short amounts the game mostly
// handles, and a few texts with a character that is not a digit.
//
// Where the game deliberately refuses what the literal steps let through, the expectation
// says so explicitly:
// - a subtrahend above the minuend in value, and a zero divisor, are range errors;
// - multiplication, division and comparison check every character of both operands (the
//   literal steps skip some: a factor when the other is zero, texts whose lengths settle the
//   comparison), and so does Mul of its number.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>
#include <thread>
#include <vector>

#include "bignum/random_digits.h"
#include "bignum/reference_string_math.h"
#include "game/bignum/string_math.h"

namespace {

using game::StringMath;
using Ref = reference::StringMath;

using bignum_testing::RandomDigits;
using bignum_testing::Rng;

constexpr std::size_t kCasesPerOperation = 1'000'000;
constexpr unsigned kThreads = 2;

// --- Outcomes of one call.

struct Outcome {
  enum class Kind { Value, FormatError, RangeError };
  Kind kind = Kind::Value;
  std::string value;
  bool operator==(const Outcome&) const = default;
};

std::string AsText(const std::string& s) { return s; }
std::string AsText(bool b) { return b ? "true" : "false"; }
std::string AsText(const std::array<std::string, 2>& a) { return a[0] + " | " + a[1]; }

template <class F>
Outcome Ours(F&& call) {
  try {
    return {Outcome::Kind::Value, AsText(call())};
  } catch (const game::MoneyFormatError&) {
    return {Outcome::Kind::FormatError, ""};
  } catch (const game::MoneyRangeError&) {
    return {Outcome::Kind::RangeError, ""};
  }
}

template <class F>
Outcome Literal(F&& call) {
  try {
    return {Outcome::Kind::Value, AsText(call())};
  } catch (const reference::FormatError&) {
    return {Outcome::Kind::FormatError, ""};
  }
}

const Outcome kFormatError{Outcome::Kind::FormatError, ""};
const Outcome kRangeError{Outcome::Kind::RangeError, ""};

std::string Show(std::string_view text) {
  std::string shown = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f) {
      shown += char(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    }
  }
  return shown + "\"";
}

std::string Show(const Outcome& o) {
  switch (o.kind) {
    case Outcome::Kind::FormatError: return "format error";
    case Outcome::Kind::RangeError: return "range error";
    case Outcome::Kind::Value: break;
  }
  return Show(o.value);
}

// --- Facts about inputs that the expectations need, computed the plain way.

bool HasNonDigit(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return true;
  }
  return false;
}

std::string_view WithoutLeadingZeros(std::string_view s) {
  const std::size_t first = s.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

// By value; both texts all digits.
int CompareValues(std::string_view a, std::string_view b) {
  a = WithoutLeadingZeros(a);
  b = WithoutLeadingZeros(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}

// --- Random inputs.

// Lengths 0 to 80, most of them short like the amounts in play. The steep profile is for
// the operations whose literal steps cost the square of the length (multiplication, division
// and its helpers): it keeps long operands in every run, just fewer of them.
enum class Lengths { Spread, Steep };

std::size_t DrawLength(Rng& rng, Lengths profile = Lengths::Spread) {
  const unsigned bucket = rng() % 100;
  if (profile == Lengths::Spread) {
    if (bucket < 55) return rng() % 11;
    if (bucket < 85) return rng() % 31;
    return rng() % 81;
  }
  if (bucket < 78) return rng() % 9;
  if (bucket < 97) return rng() % 25;
  return rng() % 81;
}

char RandomDigit(Rng& rng) { return char('0' + rng() % 10); }

// A money string of the given length, canonical or not.
std::string DrawMoney(Rng& rng, std::size_t length) {
  std::string text;
  const unsigned shape = rng() % 100;
  if (shape < 8) {
    text.assign(length, '9');
  } else if (shape < 14) {
    text.assign(length, '0');
    if (length > 0) text[0] = '1';
  } else if (shape < 20) {
    text.assign(length, '0');
  } else {
    text = RandomDigits(rng, length);
    if (length > 0 && text[0] == '0') text[0] = char('1' + rng() % 9);
  }
  if (rng() % 4 == 0) text.insert(0, 1 + rng() % 3, '0');
  return text;
}

std::string DrawMoney(Rng& rng, Lengths profile = Lengths::Spread) {
  return DrawMoney(rng, DrawLength(rng, profile));
}

// Now and then, one character that does not belong in a number.
void MaybeSpoil(Rng& rng, std::string& text, unsigned percent = 1) {
  if (rng() % 100 >= percent) return;
  static constexpr char kIntruders[] = {'-', '.', ' ', 'a', '+', '\0', '\xff', '/', ':', 'e'};
  const char intruder = kIntruders[rng() % sizeof kIntruders];
  const std::size_t at = rng() % (text.size() + 1);
  if (at == text.size() || rng() % 2 == 0) {
    text.insert(at, 1, intruder);
  } else {
    text[at] = intruder;
  }
}

std::string DrawSpoiledMoney(Rng& rng, Lengths profile = Lengths::Spread) {
  std::string text = DrawMoney(rng, profile);
  MaybeSpoil(rng, text);
  return text;
}

// A decimal text: digits, mostly with one point somewhere, sometimes none, sometimes odd.
std::string DrawDecimal(Rng& rng) {
  std::string whole = DrawMoney(rng, DrawLength(rng) / 2);
  std::string fraction = RandomDigits(rng, DrawLength(rng) / 2);
  const unsigned shape = rng() % 100;
  std::string text;
  if (shape < 15) {
    text = whole;
  } else if (shape < 20) {
    text = "." + fraction;
  } else if (shape < 25) {
    text = whole + ".";
  } else if (shape < 28) {
    text = ".";
  } else {
    text = whole + "." + fraction;
  }
  MaybeSpoil(rng, text);
  return text;
}

// --- One random case per operation.

struct CaseResult {
  std::vector<std::string> inputs;
  Outcome expected;
  Outcome actual;
  // The game refused a text the literal steps let through (see the top of this file).
  bool strictOnly = false;
};

// Expectation for the operations that check every character although the literal steps
// may not read all of them.
Outcome CheckedEverywhere(const Outcome& literal, bool anyNonDigit, CaseResult& result) {
  if (!anyNonDigit) return literal;
  result.strictOnly = literal.kind != Outcome::Kind::FormatError;
  return kFormatError;
}

CaseResult CaseAdd(Rng& rng) {
  std::string a = DrawSpoiledMoney(rng), b = DrawSpoiledMoney(rng);
  CaseResult r{{a, b}, Literal([&] { return Ref::CongSoNguyen(a, b); }),
               Ours([&] { return StringMath::CongSoNguyen(a, b); })};
  return r;
}

CaseResult CaseSubtract(Rng& rng) {
  std::string big = DrawMoney(rng), small;
  if (rng() % 5 == 0 && !big.empty()) {
    // Close to the minuend: the same digits with a changed tail, so borrows run long.
    small = big;
    const std::size_t tail = 1 + rng() % small.size();
    for (std::size_t i = small.size() - tail; i < small.size(); ++i) small[i] = RandomDigit(rng);
  } else {
    small = DrawMoney(rng);
  }
  if (rng() % 5 != 0 && CompareValues(big, small) < 0) std::swap(big, small);
  MaybeSpoil(rng, big);
  MaybeSpoil(rng, small);
  CaseResult r{{big, small}, Literal([&] { return Ref::TruSoNguyen(big, small); }),
               Ours([&] { return StringMath::TruSoNguyen(big, small); })};
  const bool tooLarge = !HasNonDigit(big) && !HasNonDigit(small) && CompareValues(small, big) > 0;
  if (tooLarge) r.expected = kRangeError;
  return r;
}

CaseResult CaseMultiply(Rng& rng) {
  std::string a = DrawSpoiledMoney(rng, Lengths::Steep);
  // Often a level of one to three digits, as incomes are profit times level.
  std::string b = rng() % 2 ? DrawMoney(rng, 1 + rng() % 3) : DrawMoney(rng, Lengths::Steep);
  MaybeSpoil(rng, b);
  CaseResult r{{a, b}, {}, Ours([&] { return StringMath::NhanSoNguyen(a, b); })};
  r.expected = CheckedEverywhere(Literal([&] { return Ref::NhanSoNguyen(a, b); }),
                                 HasNonDigit(a) || HasNonDigit(b), r);
  return r;
}

CaseResult CaseDivide(Rng& rng) {
  std::string a = DrawMoney(rng, Lengths::Steep), b;
  const unsigned shape = rng() % 100;
  if (shape < 35) {
    b = DrawMoney(rng, 1 + rng() % 4);  // a number of seconds
  } else if (shape < 45) {
    b = std::string(WithoutLeadingZeros(a));  // identical once the zeros are gone
    a.insert(0, rng() % 3, '0');
  } else if (shape < 50) {
    b = std::string(rng() % 3, '0');
  } else if (shape < 70) {
    // Long operands of about the same length: a few quotient digits, long partial dividends.
    a = DrawMoney(rng);
    const std::size_t length = WithoutLeadingZeros(a).size();
    b = DrawMoney(rng, length - std::min<std::size_t>(length, rng() % 4));
  } else {
    b = DrawMoney(rng, Lengths::Steep);
  }
  MaybeSpoil(rng, a);
  MaybeSpoil(rng, b);
  CaseResult r{{a, b}, {}, Ours([&] { return StringMath::ChiaSoNguyen(a, b); })};
  const bool anyNonDigit = HasNonDigit(a) || HasNonDigit(b);
  r.expected = CheckedEverywhere(Literal([&] { return Ref::ChiaSoNguyen(a, b); }), anyNonDigit, r);
  if (!anyNonDigit && WithoutLeadingZeros(b).empty()) r.expected = kRangeError;
  return r;
}

CaseResult CaseCompare(Rng& rng) {
  std::string a = DrawMoney(rng), b;
  const unsigned shape = rng() % 100;
  if (shape < 15) {
    b = a;
  } else if (shape < 55) {
    b = RandomDigits(rng, a.size());
    if (!b.empty() && rng() % 2) b[0] = a[0];
  } else {
    b = DrawMoney(rng);
  }
  MaybeSpoil(rng, a);
  MaybeSpoil(rng, b);
  const bool isEqual = rng() % 2;
  CaseResult r{{a, b, AsText(isEqual)}, {},
               Ours([&] { return StringMath::NumBigger(a, b, isEqual); })};
  r.expected = CheckedEverywhere(Literal([&] { return Ref::NumBigger(a, b, isEqual); }),
                                 HasNonDigit(a) || HasNonDigit(b), r);
  return r;
}

CaseResult CaseMulHelper(Rng& rng) {
  std::string a = DrawSpoiledMoney(rng, Lengths::Steep);
  const int x = int(rng() % 13);
  CaseResult r{{a, std::to_string(x)}, {}, Ours([&] { return StringMath::Mul(a, x); })};
  r.expected = CheckedEverywhere(Literal([&] { return Ref::Mul(a, x); }), HasNonDigit(a), r);
  return r;
}

CaseResult CaseDev(Rng& rng) {
  std::string divisor = DrawMoney(rng, Lengths::Steep);
  std::string partial;
  const unsigned shape = rng() % 100;
  if (shape < 40) {
    // Around a multiple of the divisor, where the digit changes.
    partial = StringMath::NhanSoNguyen(divisor, std::to_string(rng() % 11));
    const unsigned nudge = rng() % 3;
    if (nudge == 1) partial = StringMath::CongSoNguyen(partial, "1");
    if (nudge == 2 && partial != "0") partial = StringMath::TruSoNguyen(partial, "1");
    if (rng() % 4 == 0) partial.insert(0, 1 + rng() % 2, '0');
  } else if (shape < 70) {
    partial = RandomDigits(rng, WithoutLeadingZeros(divisor).size() + rng() % 2);
  } else {
    partial = DrawMoney(rng, Lengths::Steep);
  }
  MaybeSpoil(rng, partial);
  MaybeSpoil(rng, divisor);
  return {{partial, divisor}, Literal([&] { return Ref::Dev(partial, divisor); }),
          Ours([&] { return StringMath::Dev(partial, divisor); })};
}

CaseResult CaseMyRemove(Rng& rng) {
  std::string s = DrawMoney(rng);
  MaybeSpoil(rng, s, 20);
  return {{s}, Literal([&] { return Ref::MyRemove(s); }),
          Ours([&] { return StringMath::MyRemove(s); })};
}

CaseResult CaseMyConvert(Rng& rng) {
  std::string s = DrawDecimal(rng);
  return {{s}, Literal([&] { return Ref::MyConvert(s); }),
          Ours([&] { return StringMath::MyConvert(s); })};
}

CaseResult CaseCurrency(Rng& rng) {
  std::string c = DrawSpoiledMoney(rng);
  const bool useDV = rng() % 4 != 0;
  const bool w = rng() % 2;
  return {{c, AsText(useDV), AsText(w)},
          Literal([&] { return Ref::StringToCurrentcy(c, useDV, w); }),
          Ours([&] { return StringMath::StringToCurrentcy(c, useDV, w); })};
}

CaseResult CaseDecimalAdd(Rng& rng) {
  std::string a = DrawDecimal(rng), b = DrawDecimal(rng);
  return {{a, b}, Literal([&] { return Ref::CongSoThuc(a, b); }),
          Ours([&] { return StringMath::CongSoThuc(a, b); })};
}

CaseResult CaseDecimalSubtract(Rng& rng) {
  std::string a = DrawDecimal(rng), b;
  if (rng() % 6 == 0) {
    b = "0" + a + (a.find('.') == std::string::npos ? ".00" : "0");  // same value
  } else {
    b = DrawDecimal(rng);
  }
  return {{a, b}, Literal([&] { return Ref::TruSoThuc(a, b); }),
          Ours([&] { return StringMath::TruSoThuc(a, b); })};
}

// --- Running a million cases on two threads.

struct Operation {
  const char* name;
  CaseResult (*draw)(Rng&);
  std::size_t textOperands;  // the first inputs that are number texts (not flags or counts)
};

// Longest operand whose length the coverage check asks for.
constexpr std::size_t kLongestChecked = 80;

struct Tally {
  std::size_t cases = 0;
  std::size_t formatErrors = 0;
  std::size_t rangeErrors = 0;
  std::size_t strictOnly = 0;
  std::size_t mismatches = 0;
  std::vector<std::string> firstMismatches;
  // How many number operands of each length (leading zeros and stray characters counted)
  // were drawn, the last entry for everything longer.
  std::array<std::size_t, kLongestChecked + 2> lengths{};
  std::size_t emptyOperands = 0;
  std::size_t leadingZeroOperands = 0;  // "0" itself is canonical

  void Add(const Tally& other) {
    for (std::size_t i = 0; i < lengths.size(); ++i) lengths[i] += other.lengths[i];
    emptyOperands += other.emptyOperands;
    leadingZeroOperands += other.leadingZeroOperands;
    cases += other.cases;
    formatErrors += other.formatErrors;
    rangeErrors += other.rangeErrors;
    strictOnly += other.strictOnly;
    mismatches += other.mismatches;
    for (const auto& m : other.firstMismatches) {
      if (firstMismatches.size() < 5) firstMismatches.push_back(m);
    }
  }
};

Tally RunShare(const Operation& op, std::uint64_t seed, std::size_t count) {
  Rng rng(seed);
  Tally tally;
  for (std::size_t i = 0; i < count; ++i) {
    const CaseResult r = op.draw(rng);
    ++tally.cases;
    tally.formatErrors += r.expected.kind == Outcome::Kind::FormatError;
    tally.rangeErrors += r.expected.kind == Outcome::Kind::RangeError;
    tally.strictOnly += r.strictOnly;
    for (std::size_t k = 0; k < op.textOperands; ++k) {
      const std::string& text = r.inputs[k];
      ++tally.lengths[std::min(text.size(), kLongestChecked + 1)];
      tally.emptyOperands += text.empty();
      tally.leadingZeroOperands += text.size() > 1 && text[0] == '0';
    }
    if (r.actual == r.expected) continue;
    ++tally.mismatches;
    if (tally.firstMismatches.size() < 5) {
      std::string line = std::string(op.name) + "(";
      for (std::size_t k = 0; k < r.inputs.size(); ++k) {
        line += (k ? ", " : "") + Show(r.inputs[k]);
      }
      line += "): expected " + Show(r.expected) + ", got " + Show(r.actual);
      tally.firstMismatches.push_back(line);
    }
  }
  return tally;
}

// The slow operations are split into shards so that ctest runs their parts side by side;
// the shards of one operation draw from distinct seeds and together make its million cases.
struct Shard {
  Operation op;
  unsigned index;
  unsigned count;
};

void PrintTo(const Shard& shard, std::ostream* out) {
  *out << shard.op.name << " " << shard.index + 1 << "/" << shard.count;
}

std::vector<Shard> Shards(std::initializer_list<std::pair<Operation, unsigned>> operations) {
  std::vector<Shard> shards;
  for (const auto& [op, count] : operations) {
    for (unsigned i = 0; i < count; ++i) shards.push_back({op, i, count});
  }
  return shards;
}

class Differential : public ::testing::TestWithParam<Shard> {};

TEST_P(Differential, AgreesWithLiteralSteps) {
  const Shard& shard = GetParam();
  const Operation& op = shard.op;
  const unsigned parts = shard.count * kThreads;
  ASSERT_EQ(kCasesPerOperation % parts, 0u);
  const auto start = std::chrono::steady_clock::now();
  std::vector<Tally> shares(kThreads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < kThreads; ++t) {
    const unsigned part = shard.index * kThreads + t;
    const std::uint64_t seed =
        0x5EED0000u + 977u * part + std::hash<std::string>{}(op.name) % 1000;
    workers.emplace_back(
        [&, t, seed] { shares[t] = RunShare(op, seed, kCasesPerOperation / parts); });
  }
  for (auto& w : workers) w.join();
  Tally total;
  for (const Tally& s : shares) total.Add(s);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("%-18s shard %u/%u: %zu cases in %.2f s: %zu format errors (%zu refused by the "
              "game only), %zu range errors\n",
              op.name, shard.index + 1, shard.count, total.cases, seconds, total.formatErrors,
              total.strictOnly, total.rangeErrors);
  std::size_t longOperands = 0;
  for (std::size_t n = 60; n < total.lengths.size(); ++n) longOperands += total.lengths[n];
  std::printf("%-18s operands: %zu of 60 characters or more, %zu with leading zeros, %zu empty\n",
              "", longOperands, total.leadingZeroOperands, total.emptyOperands);
  EXPECT_EQ(total.cases * shard.count, kCasesPerOperation);
  // Texts that are not canonical must be among the operands, and every length from the
  // empty text up to the longest.
  EXPECT_GT(total.leadingZeroOperands, 0u);
  EXPECT_GT(total.emptyOperands, 0u);
  for (std::size_t n = 0; n <= kLongestChecked; ++n) {
    EXPECT_GT(total.lengths[n], 0u) << "no operand of length " << n;
  }
  EXPECT_EQ(total.mismatches, 0u);
  for (const auto& m : total.firstMismatches) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(
    StringMath, Differential,
    ::testing::ValuesIn(Shards({
        {{"CongSoNguyen", CaseAdd, 2}, 1},
        {{"TruSoNguyen", CaseSubtract, 2}, 1},
        {{"NhanSoNguyen", CaseMultiply, 2}, 2},
        {{"ChiaSoNguyen", CaseDivide, 2}, 4},
        {{"NumBigger", CaseCompare, 2}, 1},
        {{"Mul", CaseMulHelper, 1}, 1},
        {{"Dev", CaseDev, 2}, 2},
        {{"MyRemove", CaseMyRemove, 1}, 1},
        {{"MyConvert", CaseMyConvert, 1}, 1},
        {{"StringToCurrentcy", CaseCurrency, 1}, 1},
        {{"CongSoThuc", CaseDecimalAdd, 2}, 2},
        {{"TruSoThuc", CaseDecimalSubtract, 2}, 2},
    })),
    [](const ::testing::TestParamInfo<Shard>& info) {
      const Shard& shard = info.param;
      std::string name = shard.op.name;
      if (shard.count > 1) {
        name += "_" + std::to_string(shard.index + 1) + "of" + std::to_string(shard.count);
      }
      return name;
    });

// The reference keeps each chain of multiples instead of redoing it; that must change nothing.
TEST(StringMathReference, KeepingChainsChangesNoResult) {
  using Letter = reference::LetterStringMath;
  Rng rng(0xC4A1);
  for (int i = 0; i < 20'000; ++i) {
    const std::string a = DrawMoney(rng, Lengths::Steep), b = DrawMoney(rng, Lengths::Steep);
    ASSERT_EQ(Ref::NhanSoNguyen(a, b), Letter::NhanSoNguyen(a, b)) << a << " * " << b;
    ASSERT_EQ(Ref::Dev(a, b), Letter::Dev(a, b)) << a << " Dev " << b;
    if (!WithoutLeadingZeros(b).empty()) {
      ASSERT_EQ(Ref::ChiaSoNguyen(a, b), Letter::ChiaSoNguyen(a, b)) << a << " / " << b;
    }
  }
}

}  // namespace
