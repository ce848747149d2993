// Pinned results of StringMath: the designed edge cases, the texts that are not canonical,
// and the errors.
#include "game/bignum/string_math.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using game::MoneyFormatError;
using game::MoneyRangeError;
using game::StringMath;

// Operands and expected result are kept as text because the tests pin the exact form, not just the
// value: "009.1" and "9.1" would count as different answers.
struct BinaryCase {
  const char* a;
  const char* b;
  const char* expected;
};

// Runs one two-operand function over a table. EXPECT_EQ rather than ASSERT_EQ lets the remaining
// rows run after a mismatch. Since all rows share one source line, the name and both operands go
// into the message to identify the failing row.
void ExpectAll(const char* name, const std::vector<BinaryCase>& cases,
               const std::function<std::string(std::string_view, std::string_view)>& op) {
  for (const BinaryCase& c : cases) {
    EXPECT_EQ(op(c.a, c.b), c.expected) << name << "(\"" << c.a << "\", \"" << c.b << "\")";
  }
}

// An empty text adds as zero, and leading zeros disappear from the result, so "007" + "5" gives
// "12" and "000" + "" gives "0". The row of twenty nines exceeds 64 bits and carries through every
// column, so the result grows by one digit.
TEST(StringMathWhole, Addition) {
  ExpectAll("CongSoNguyen",
            {{"999", "1", "1000"},
             {"", "", "0"},
             {"0", "0", "0"},
             {"", "42", "42"},
             {"007", "5", "12"},
             {"5", "007", "12"},
             {"000", "", "0"},
             {"99999999999999999999", "1", "100000000000000000000"},
             {"123456789012345678901234567890", "987654321098765432109876543210",
              "1111111110111111111011111111100"}},
            StringMath::CongSoNguyen);
}

// The last row borrows through the whole width: one minus from a 1 with 29 zeros leaves 29 nines,
// and the emptied top digit must not remain as a leading zero.
TEST(StringMathWhole, Subtraction) {
  ExpectAll("TruSoNguyen",
            {{"1000", "1", "999"},
             {"5", "5", "0"},
             {"", "", "0"},
             {"0100", "99", "1"},
             // A subtrahend longer only by its leading zeros is still not above the minuend.
             {"5", "005", "0"},
             {"12", "0003", "9"},
             {"100000000000000000000000000000", "1", "99999999999999999999999999999"}},
            StringMath::TruSoNguyen);
}

// Zero products must come out as a single "0", whether the zero is written "0" or left empty. In
// 25 * 40 the zeros at the end belong to the value and must survive the stripping of leading ones.
TEST(StringMathWhole, Multiplication) {
  ExpectAll("NhanSoNguyen",
            {{"123", "0", "0"},
             {"0", "45", "0"},
             {"12", "", "0"},
             {"", "", "0"},
             {"25", "40", "1000"},
             {"0012", "003", "36"},
             {"999999999", "999999999", "999999998000000001"},
             {"123456789012345678901234567890", "2", "246913578024691357802469135780"},
             {"1000000000", "1000000000", "1000000000000000000"}},
            StringMath::NhanSoNguyen);
}

// The quotient is cut, not rounded: 30 nines divided by 10^21 gives 999999999. Zero digits inside
// the quotient must be kept: for 101 / 2, 10 gives 5 with nothing left, then the final 1 gives 0,
// hence "50" and not "5".
TEST(StringMathWhole, Division) {
  ExpectAll("ChiaSoNguyen",
            {{"7", "7", "1"},
             {"007", "7", "1"},
             {"3", "7", "0"},
             {"100", "7", "14"},
             {"1000", "2", "500"},
             {"101", "2", "50"},
             {"", "5", "0"},
             {"0", "0005", "0"},
             {"1000000000000000000000", "1000000000000000000000", "1"},
             {"999999999999999999999999999999", "1000000000000000000000", "999999999"},
             {"123456789012345678901234567890", "3600", "34293552503429355250342935"}},
            StringMath::ChiaSoNguyen);
}

// The longer text wins before digits are compared, so "009" counts as bigger than "10" and "0" as
// bigger than "". Callers wanting a comparison by value have to strip leading zeros first.
TEST(StringMathWhole, ComparisonIsLengthFirst) {
  struct Case {
    const char* a;
    const char* b;
    // The answer for identical texts only. "123" against "124" stays false with it set, and "0"
    // against "" is true because of length, not because both mean zero.
    bool isEqual;
    bool expected;
  };
  const Case cases[] = {
      {"5", "5", true, true}, {"5", "5", false, false}, {"10", "9", false, true},
      {"09", "10", false, false}, {"010", "9", false, true}, {"009", "10", false, true},
      {"", "0", false, false}, {"0", "", true, true}, {"123", "124", true, false},
      {"00", "00", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringMath::NumBigger(c.a, c.b, c.isEqual), c.expected)
        << "NumBigger(\"" << c.a << "\", \"" << c.b << "\", " << c.isEqual << ")";
  }
}

// Zero times gives an empty text, not "0", because no addition has been made yet. From the first
// addition on the result is normalized, which is why "" taken three times is "0" and "0042" taken
// twice is "84".
TEST(StringMathHelpers, Mul) {
  EXPECT_EQ(StringMath::Mul("123", 0), "");
  EXPECT_EQ(StringMath::Mul("123", 1), "123");
  EXPECT_EQ(StringMath::Mul("123", 9), "1107");
  EXPECT_EQ(StringMath::Mul("", 3), "0");
  EXPECT_EQ(StringMath::Mul("0042", 2), "84");
  EXPECT_THROW(StringMath::Mul("1", -1), MoneyRangeError);
}

// The result is one quotient digit, a tilde and the remainder. An exact multiple writes the
// remainder as "0", as in 15 by 5 giving "3~0", while a zero left by subtraction loses its only
// digit, as in 0 by 5 giving "0~". Code that splits the record must accept an empty remainder.
TEST(StringMathHelpers, Dev) {
  // Tracing "0012" by "333": 999 has three digits against four, so it does not count as larger;
  // 1332 does, which settles the digit at 3. Then 12 - 999 is taken within four digits, 10000 + 12
  // - 999 = 9013. In the same way "05" by "3" leaves 100 + 5 - 9 = 96.
  ExpectAll("Dev",
            {{"0", "5", "0~"},
             {"15", "5", "3~0"},
             {"17", "5", "3~2"},
             {"4", "5", "0~4"},
             {"", "5", "0~"},
             {"99", "10", "9~9"},
             {"90", "10", "9~0"},
             // Above nine times the divisor the digit stops at 9 and the rest stays over.
             {"200", "5", "9~155"},
             // A zero divisor: its multiples are all "0".
             {"0", "", "1~0"},
             {"7", "0", "9~7"},
             // Leading zeros make the partial dividend longer, so a multiple counts as
             // larger only once it is as long, and the remainder wraps within the width.
             {"0012", "333", "3~9013"},
             {"05", "3", "3~96"},
             {"00", "", "9~"}},
            StringMath::Dev);
}

// MyRemove strips zeros down to an empty text, so zero has no digits afterwards. MyConvert drops
// the point and puts the count of fraction digits after the tilde: "1.25" becomes "125~2". A point
// in first place gives an empty text without a tilde, which a caller splitting at the tilde has to
// expect.
TEST(StringMathHelpers, MyRemoveAndMyConvert) {
  EXPECT_EQ(StringMath::MyRemove("0"), "");
  EXPECT_EQ(StringMath::MyRemove("000"), "");
  EXPECT_EQ(StringMath::MyRemove("00120"), "120");
  EXPECT_EQ(StringMath::MyRemove("0a"), "a");
  EXPECT_EQ(StringMath::MyConvert("42"), "42~0");
  EXPECT_EQ(StringMath::MyConvert(".5"), "");
  EXPECT_EQ(StringMath::MyConvert("1.25"), "125~2");
  EXPECT_EQ(StringMath::MyConvert("3."), "3~0");
  EXPECT_EQ(StringMath::MyConvert(""), "~0");
}

// The length of the text picks the unit, then the tail is cut off without rounding. "123456789"
// has nine characters: the last four go, leaving "12345", and the point goes before the last two,
// giving "123.45".
TEST(StringMathDisplay, ShortForm) {
  struct Case {
    std::string amount;
    // Controls the suffix only; the full unit name is returned in the second element either way.
    bool useDV;
    bool w;
    const char* shown;
    const char* name;
  };
  // The rows from "1000000" on start at the shortest length of each unit, where an error of one in
  // the length limits would show. Past the last unit the number simply grows: 41 digits less 32
  // leave nine, shown as "10000000.0Dec".
  const Case cases[] = {
      {"0", true, true, "$0", ""},
      {"999", true, false, "999", ""},
      {"1234", true, false, "1.2K", "Thousand"},
      {"1234", false, false, "1.2", "Thousand"},
      {"1999", true, false, "1.9K", "Thousand"},
      {"999999", true, false, "999.9K", "Thousand"},
      {"1000000", true, false, "1.00M", "Million"},
      {"123456789", true, true, "$123.45M", "Million"},
      {"1" + std::string(9, '0'), true, false, "1.00B", "Billion"},
      {"1" + std::string(12, '0'), true, false, "1.00T", "Trillion"},
      {"1" + std::string(15, '0'), true, false, "1.0Qua", "Quadrillion"},
      {"1" + std::string(18, '0'), true, false, "1.0Qui", "Quintillion"},
      {"1" + std::string(21, '0'), true, false, "1.0Sex", "Sextillion"},
      {"1" + std::string(24, '0'), true, false, "1.0Sep", "Septillion"},
      {"1" + std::string(27, '0'), true, false, "1.0Oct", "Octillion"},
      {"1" + std::string(30, '0'), true, false, "1.0Non", "Nonillion"},
      {"1" + std::string(33, '0'), true, false, "1.0Dec", "Decillion"},
      {"1" + std::string(40, '0'), true, false, "10000000.0Dec", "Decillion"},
      // Cut by length only: characters are not looked at.
      {"-1234", true, false, "-1.2K", "Thousand"},
      {"", true, true, "$", ""},
  };
  for (const Case& c : cases) {
    const auto shown = StringMath::StringToCurrentcy(c.amount, c.useDV, c.w);
    EXPECT_EQ(shown[0], c.shown) << c.amount;
    EXPECT_EQ(shown[1], c.name) << c.amount;
  }
}

// A text without a point is read as having ".0", so "3" + "4" is "7.0". The sum keeps the padded
// width of the whole part: "007.1" + "2" gives "009.1", and two empty texts give ".0".
TEST(StringMathDisplay, DecimalSumAndDifference) {
  ExpectAll("CongSoThuc",
            {{"1.5", "2.5", "4.0"},
             {"5.5", "5.5", "11.0"},
             {"99.5", "1.5", "101.0"},
             {"3", "4", "7.0"},
             {"0.25", "0.5", "0.75"},
             {"007.1", "2", "009.1"},
             {".5", ".5", "1.0"},
             {"", "", ".0"}},
            StringMath::CongSoThuc);
  // Equal values give a bare "0" without a fraction, even when written differently. Otherwise the
  // padded width stays, as in "01.0", except that a whole part of nothing but zeros shrinks to one
  // "0". A larger second operand gives a minus sign instead of an error, unlike TruSoNguyen.
  ExpectAll("TruSoThuc",
            {{"1.5", "1.50", "0"},
             {"2.5", "0.75", "1.75"},
             {"0.5", "0.25", "0.25"},
             {"1", "3.5", "-2.5"},
             {"10.5", "9.5", "01.0"},
             {".5", ".25", "0.25"},
             {"", "", "0"}},
            StringMath::TruSoThuc);
}

// Which operand is blamed, and that nothing but the error comes out.
TEST(StringMathErrors, FormatErrorNamesOperationAndOperand) {
  struct Case {
    std::function<void()> call;
    const char* operation;
    const char* operand;
    // Zero-based index of the first bad character. In "1.2.3" the first point is legal, so the
    // second one, at 3, is reported.
    std::size_t position;
  };
  const Case cases[] = {
      {[] { StringMath::CongSoNguyen("12", "3 4"); }, "CongSoNguyen", "strNum2", 1},
      {[] { StringMath::CongSoNguyen("-1", "3"); }, "CongSoNguyen", "strNum1", 0},
      {[] { StringMath::TruSoNguyen("1.0", "1"); }, "TruSoNguyen", "strNumBig", 1},
      // Checked before the range: a malformed subtrahend is a format error.
      {[] { StringMath::TruSoNguyen("1", "99x"); }, "TruSoNguyen", "strNumSmall", 2},
      // Every character counts, even when the other factor is zero.
      {[] { StringMath::NhanSoNguyen("12a", "0"); }, "NhanSoNguyen", "strNum1", 2},
      {[] { StringMath::NhanSoNguyen("5", "+2"); }, "NhanSoNguyen", "strNum2", 0},
      {[] { StringMath::ChiaSoNguyen("1x", "600"); }, "ChiaSoNguyen", "strNum1", 1},
      {[] { StringMath::ChiaSoNguyen("x", "x"); }, "ChiaSoNguyen", "strNum1", 0},
      {[] { StringMath::ChiaSoNguyen("10", "0a"); }, "ChiaSoNguyen", "strNum2", 1},
      {[] { StringMath::NumBigger("1a", "12", true); }, "NumBigger", "strNum1", 1},
      {[] { StringMath::NumBigger("12", "1.", true); }, "NumBigger", "strNum2", 1},
      {[] { StringMath::NumBigger("123", " 9", true); }, "NumBigger", "strNum2", 0},
      {[] { StringMath::Mul("9 ", 0); }, "Mul", "BigNum", 1},
      {[] { StringMath::Dev("1", "-5"); }, "Dev", "strSmallNum", 0},
      {[] { StringMath::Dev("1o", "5"); }, "Dev", "strBigNum", 1},
      {[] { StringMath::CongSoThuc("1.2.3", "1"); }, "CongSoThuc", "strNum1", 3},
      {[] { StringMath::CongSoThuc("1", "-1.5"); }, "CongSoThuc", "strNum2", 0},
      {[] { StringMath::TruSoThuc("1,5", "1"); }, "TruSoThuc", "strNum1", 1},
      {[] { StringMath::TruSoThuc("1.5", "1.5e"); }, "TruSoThuc", "strNum2", 3},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call returned normally. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << c.operation << " " << c.operand << ": no error";
    } catch (const MoneyFormatError& e) {
      EXPECT_EQ(e.operation(), c.operation);
      EXPECT_EQ(e.operand(), c.operand) << e.what();
      EXPECT_EQ(e.position(), c.position) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.operand), std::string::npos) << e.what();
    }
  }
}

// Length alone would settle these; a damaged amount must still not pass for a number.
TEST(StringMathErrors, ComparisonChecksEveryCharacter) {
  EXPECT_THROW(StringMath::NumBigger("1x", "9", false), MoneyFormatError);
  EXPECT_THROW(StringMath::NumBigger("100", "-5", true), MoneyFormatError);
  // Identical texts must not be answered as equal before their characters have been checked.
  EXPECT_THROW(StringMath::NumBigger("-5", "-5", true), MoneyFormatError);
}

// A step that works on amounts stops on either kind with one catch.
TEST(StringMathErrors, OneBaseTypeForEveryError) {
  const std::function<void()> calls[] = {
      [] { StringMath::CongSoNguyen("1", "x"); },   [] { StringMath::TruSoNguyen("1", "2"); },
      [] { StringMath::ChiaSoNguyen("1", "0"); },   [] { StringMath::NumBigger("1", "x", true); },
      [] { StringMath::TruSoThuc("1", "1..0"); },
  };
  // Counting is what proves that each call threw: one that returned normally would skip the catch
  // unnoticed and leave the count short of the table size.
  int caught = 0;
  for (const auto& call : calls) {
    try {
      call();
    } catch (const game::MoneyError& e) {
      ++caught;
      EXPECT_FALSE(e.operation().empty());
      EXPECT_NE(std::string(e.what()).find(e.operation()), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(caught, int(std::size(calls)));
}

// These two only cut and move characters, so malformed text passes through. Code that needs a real
// number has to check it elsewhere.
TEST(StringMathErrors, DisplayDoesNotCheckCharacters) {
  EXPECT_EQ(StringMath::StringToCurrentcy("ab", true, false)[0], "ab");
  EXPECT_EQ(StringMath::MyConvert("a.b"), "ab~1");
}

TEST(StringMathErrors, MessageShowsBadBytesEscaped) {
  try {
    // The explicit length takes all four bytes: '1', a newline, '2' and 0xff. The message must
    // show the two unprintable ones as literal backslash escapes, while the digits stay readable.
    StringMath::CongSoNguyen(std::string("1\n2\xff", 4), "1");
    FAIL() << "no error";
  } catch (const MoneyFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("\"1\\x0a2\\xff\""), std::string::npos) << e.what();
  }
}

TEST(StringMathErrors, RangeErrorsInsteadOfWrongNumbers) {
  // Compared by value, so leading zeros neither cause nor hide the error.
  EXPECT_THROW(StringMath::TruSoNguyen("5", "6"), MoneyRangeError);
  EXPECT_THROW(StringMath::TruSoNguyen("5", "006"), MoneyRangeError);
  EXPECT_THROW(StringMath::TruSoNguyen("", "1"), MoneyRangeError);
  EXPECT_THROW(StringMath::TruSoNguyen("099", "100"), MoneyRangeError);
  EXPECT_THROW(StringMath::ChiaSoNguyen("5", "0"), MoneyRangeError);
  // Equal operands normally divide to "1", and zero divided by something is "0", but a zero
  // divisor has to win over both rules, also when it is written "000" or left empty.
  EXPECT_THROW(StringMath::ChiaSoNguyen("0", "000"), MoneyRangeError);
  EXPECT_THROW(StringMath::ChiaSoNguyen("", ""), MoneyRangeError);
  try {
    StringMath::TruSoNguyen("10", "11");
  } catch (const MoneyRangeError& e) {
    EXPECT_EQ(e.operation(), "TruSoNguyen");
    EXPECT_NE(std::string(e.what()).find("\"11\""), std::string::npos) << e.what();
  }
}

// Each call reads its operands from the string it writes, so the result must not overwrite digits
// still needed, nor may growth of the string invalidate them. The steps undo each other: adding
// and subtracting 1 returns to 30 nines, and squaring then dividing by the same number does so
// again, with 60 digits in between.
TEST(StringMathInto, OperandMayBeTheOutput) {
  std::string total = "999999999999999999999999999999";
  StringMath::CongSoNguyenInto(total, total, "1");
  EXPECT_EQ(total, "1000000000000000000000000000000");
  StringMath::TruSoNguyenInto(total, total, "1");
  EXPECT_EQ(total, "999999999999999999999999999999");
  StringMath::NhanSoNguyenInto(total, total, total);
  EXPECT_EQ(total, "999999999999999999999999999998000000000000000000000000000001");
  StringMath::ChiaSoNguyenInto(total, total, "999999999999999999999999999999");
  EXPECT_EQ(total, "999999999999999999999999999999");
}

// One string goes through all four failing calls and is compared once at the end, so a partial
// write by any of them shows. Both kinds of error are covered, so the output may be written only
// after the character and range checks have passed.
TEST(StringMathInto, OutputUntouchedOnError) {
  std::string out = "kept";
  EXPECT_THROW(StringMath::CongSoNguyenInto(out, "1", "x"), MoneyFormatError);
  EXPECT_THROW(StringMath::TruSoNguyenInto(out, "1", "2"), MoneyRangeError);
  EXPECT_THROW(StringMath::NhanSoNguyenInto(out, "1.5", "2"), MoneyFormatError);
  EXPECT_THROW(StringMath::ChiaSoNguyenInto(out, "1", "0"), MoneyRangeError);
  EXPECT_EQ(out, "kept");
}

}  // namespace
