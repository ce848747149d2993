// Whole-number operations of StringMath and their helpers.
#include "game/bignum/string_math.h"

#include <algorithm>
#include <cstdio>

#include "game/bignum/decimal_kernels.h"

namespace game {

using bignum_detail::CompareCanonical;
using bignum_detail::FirstNonDigit;
using bignum_detail::SkipLeadingZeros;

namespace {

using TextBuffer = bignum_detail::DigitBuffer;

// Shows a text in a message: quoted, cut after 40 characters, bytes outside printable ASCII
// escaped, so a corrupt value cannot garble a log line.
std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string quoted = "\"";
  // The limit counts input characters, not output: each escaped byte takes four characters, so the
  // part between the quotes can reach 160.
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The quote and backslash are escaped too, as \x22 and \x5c, so a closing quote in the message
    // is always the real end of the text.
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      quoted += char(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      quoted += escaped;
    }
  }
  // The dots stand outside the closing quote so they cannot be read as part of the value; a text
  // of exactly 40 characters gets none.
  quoted += text.size() > kShown ? "\"..." : "\"";
  return quoted;
}

// A strNum1 of "12a4" passed to CongSoNguyen gives: CongSoNguyen: strNum1 "12a4" is not a number:
// character "a" at position 2. The position counts from zero in the full text, so it may lie
// beyond the 40 characters shown. It must not exceed the text's length, or substr throws
// std::out_of_range instead.
std::string FormatMessage(std::string_view operation, std::string_view operand,
                          std::string_view text, std::size_t position) {
  std::string message(operation);
  message += ": ";
  message += operand;
  message += ' ';
  message += Quote(text);
  message += " is not a number: character ";
  message += Quote(text.substr(position, 1));
  message += " at position ";
  message += std::to_string(position);
  return message;
}

// Call this only after AllDigitChars has failed: the second scan then surely finds a position. For
// a text of digits alone it would get kNoFault, which FormatMessage cannot use. Kept out of line
// so the inlined check carries only a call.
[[noreturn, gnu::noinline]] void RefuseDigits(std::string_view operation,
                                              std::string_view operand, std::string_view text) {
  throw MoneyFormatError(operation, operand, text, FirstNonDigit(text));
}

// The empty text passes, which is how it comes to count as zero in the operations.
inline void RequireDigits(std::string_view operation, std::string_view operand,
                          std::string_view text) {
  if (!bignum_detail::AllDigitChars(text)) RefuseDigits(operation, operand, text);
}

// Length first, then digit by digit: the comparison the game's amounts are ordered by.
bool LengthFirstGreater(std::string_view a, std::string_view b) {
  // Leading zeros count towards the length here, unlike in CompareCanonical's canonical inputs. At
  // equal length, character order is numeric order.
  if (a.size() != b.size()) return a.size() > b.size();
  return a.compare(b) > 0;
}

}  // namespace

// The operation name is copied because the exception outlives the views it was built from.
MoneyError::MoneyError(std::string_view operation, const std::string& message)
    : std::runtime_error(message), operation_(operation) {}

MoneyFormatError::MoneyFormatError(std::string_view operation, std::string_view operand,
                                   std::string_view text, std::size_t position)
    : MoneyError(operation, FormatMessage(operation, operand, text, position)),
      operand_(operand),
      position_(position) {}

// The operation name is put in front here, so callers pass only the rest of the message.
MoneyRangeError::MoneyRangeError(std::string_view operation, const std::string& message)
    : MoneyError(operation, std::string(operation) + ": " + message) {}

namespace {

// Each operation checks its operands and leaves its result in a scratch buffer; the plain
// form makes its string from that view directly, the Into form copies it into `out`.

std::string_view Sum(TextBuffer& buffer, std::string_view strNum1, std::string_view strNum2) {
  RequireDigits("CongSoNguyen", "strNum1", strNum1);
  RequireDigits("CongSoNguyen", "strNum2", strNum2);
  const std::string_view a = SkipLeadingZeros(strNum1);
  const std::string_view b = SkipLeadingZeros(strNum2);
  // The extra character is for a final carry (999 + 1 has four digits) and also gives 0 + 0, both
  // stripped to "", room for its "0". Reserve may move the storage, so it has to come before
  // data().
  buffer.Reserve(std::max(a.size(), b.size()) + 1);
  // The returned view points into the caller's buffer and is valid only as long as that buffer
  // lives.
  return bignum_detail::AddDigits(a, b, buffer.data());
}

// "Larger" is by value: leading zeros do not make a subtrahend larger. Any subtrahend not
// above the minuend in value gives the exact difference.
std::string_view Difference(TextBuffer& buffer, std::string_view strNumBig,
                            std::string_view strNumSmall) {
  RequireDigits("TruSoNguyen", "strNumBig", strNumBig);
  RequireDigits("TruSoNguyen", "strNumSmall", strNumSmall);
  const std::string_view big = SkipLeadingZeros(strNumBig);
  const std::string_view small = SkipLeadingZeros(strNumSmall);
  // SubtractDigits requires big >= small, and this test guarantees it. The message quotes the
  // operands as given, leading zeros included.
  if (CompareCanonical(small, big) > 0) {
    throw MoneyRangeError("TruSoNguyen", "the subtrahend strNumSmall " + Quote(strNumSmall) +
                                             " is larger than the minuend strNumBig " +
                                             Quote(strNumBig));
  }
  // A zero minuend is stripped to "", yet its result "0" still needs one character.
  buffer.Reserve(std::max<std::size_t>(big.size(), 1));
  return bignum_detail::SubtractDigits(big, small, buffer.data());
}

std::string_view Product(TextBuffer& buffer, std::string_view strNum1,
                         std::string_view strNum2) {
  RequireDigits("NhanSoNguyen", "strNum1", strNum1);
  RequireDigits("NhanSoNguyen", "strNum2", strNum2);
  const std::string_view a = SkipLeadingZeros(strNum1);
  const std::string_view b = SkipLeadingZeros(strNum2);
  buffer.Reserve(bignum_detail::ProductBufferSize(a.size(), b.size()));
  return bignum_detail::MultiplyDigits(a, b, buffer.data());
}

std::string_view Quotient(TextBuffer& buffer, std::string_view strNum1,
                          std::string_view strNum2) {
  RequireDigits("ChiaSoNguyen", "strNum1", strNum1);
  RequireDigits("ChiaSoNguyen", "strNum2", strNum2);
  const std::string_view a = SkipLeadingZeros(strNum1);
  const std::string_view b = SkipLeadingZeros(strNum2);
  // Stripping has turned every spelling of zero into "", so one test covers them all. It follows
  // both digit checks, so a bad character is reported ahead of a zero divisor.
  if (b.empty()) {
    throw MoneyRangeError("ChiaSoNguyen", "division by zero: strNum2 is " + Quote(strNum2));
  }
  buffer.Reserve(std::max<std::size_t>(a.size(), 1));
  return bignum_detail::DivideDigits(a, b, buffer.data());
}

}  // namespace

void StringMath::CongSoNguyenInto(std::string& out, std::string_view strNum1,
                                  std::string_view strNum2) {
  TextBuffer buffer;
  // The result is complete in the separate buffer before `out` changes. That is why an operand may
  // view `out` itself, and why an exception from Sum leaves it untouched; the other Into forms
  // rely on the same order.
  out.assign(Sum(buffer, strNum1, strNum2));
}

void StringMath::TruSoNguyenInto(std::string& out, std::string_view strNumBig,
                                 std::string_view strNumSmall) {
  TextBuffer buffer;
  out.assign(Difference(buffer, strNumBig, strNumSmall));
}

void StringMath::NhanSoNguyenInto(std::string& out, std::string_view strNum1,
                                  std::string_view strNum2) {
  TextBuffer buffer;
  out.assign(Product(buffer, strNum1, strNum2));
}

void StringMath::ChiaSoNguyenInto(std::string& out, std::string_view strNum1,
                                  std::string_view strNum2) {
  TextBuffer buffer;
  out.assign(Quotient(buffer, strNum1, strNum2));
}

std::string StringMath::CongSoNguyen(std::string_view strNum1, std::string_view strNum2) {
  TextBuffer buffer;
  return std::string(Sum(buffer, strNum1, strNum2));
}

std::string StringMath::TruSoNguyen(std::string_view strNumBig, std::string_view strNumSmall) {
  TextBuffer buffer;
  return std::string(Difference(buffer, strNumBig, strNumSmall));
}

std::string StringMath::NhanSoNguyen(std::string_view strNum1, std::string_view strNum2) {
  TextBuffer buffer;
  return std::string(Product(buffer, strNum1, strNum2));
}

std::string StringMath::ChiaSoNguyen(std::string_view strNum1, std::string_view strNum2) {
  TextBuffer buffer;
  return std::string(Quotient(buffer, strNum1, strNum2));
}

bool StringMath::NumBigger(std::string_view strNum1, std::string_view strNum2, bool isEqual) {
  RequireDigits("NumBigger", "strNum1", strNum1);
  RequireDigits("NumBigger", "strNum2", strNum2);
  // isEqual matters only for identical texts: "5" against "05" is false even with isEqual set,
  // because the shorter text loses.
  if (strNum1 == strNum2) return isEqual;
  return LengthFirstGreater(strNum1, strNum2);
}

std::string StringMath::Mul(std::string_view BigNum, int x) {
  RequireDigits("Mul", "BigNum", BigNum);
  if (x < 0) throw MoneyRangeError("Mul", "the factor x is negative: " + std::to_string(x));
  // Only a zero factor gives the empty text; a zero BigNum with a positive factor goes through the
  // kernel and gives "0".
  if (x == 0) return "";
  // x is positive here, so its text has neither sign nor leading zeros, as the kernel requires.
  const std::string factor = std::to_string(x);
  const std::string_view a = SkipLeadingZeros(BigNum);
  TextBuffer buffer;
  buffer.Reserve(bignum_detail::ProductBufferSize(a.size(), factor.size()));
  return std::string(bignum_detail::MultiplyDigits(a, factor, buffer.data()));
}

// Tries the multiples 1..9 of the divisor in turn, exactly as long division by hand does,
// comparing them length first: that keeps the digit and remainder of a partial dividend that
// carries leading zeros the same as they have always been.
std::string StringMath::Dev(std::string_view strBigNum, std::string_view strSmallNum) {
  RequireDigits("Dev", "strSmallNum", strSmallNum);
  RequireDigits("Dev", "strBigNum", strBigNum);
  const std::string_view partial = strBigNum;
  const std::string_view divisor = SkipLeadingZeros(strSmallNum);

  // Serves both the multiples and the remainder. A multiple up to 9 * divisor has at most one
  // digit more than the divisor, and AddDigits wants one character beyond its longer operand.
  TextBuffer buffer(std::max(partial.size(), divisor.size() + 1) + 1);
  const auto record = [&](int digit, std::string_view below) {
    // Overwrites the buffer, which is fine because `below` is a string of its own. With partial
    // "07" and divisor "9", length ranks "9" under "07", so the digit is 1 and the remainder wraps
    // within two digits to 98.
    const std::string_view remainder =
        bignum_detail::SubtractWithinWidth(partial, below, buffer.data());
    std::string text(1, char('0' + digit));
    text += '~';
    if (remainder != "0") text += remainder;  // a zero remainder is written as nothing
    return text;
  };

  std::string below;     // (k - 1) * divisor; zero times is the empty text
  std::string multiple;  // k * divisor, canonical
  for (int k = 1; k <= 9; ++k) {
    // Adds the divisor once per round instead of multiplying. `below` is "0" only for a zero
    // divisor, and the kernel wants that as "".
    multiple.assign(bignum_detail::AddDigits(SkipLeadingZeros(below), divisor, buffer.data()));
    // The match is by text: "15" by "5" ends here as "3~0", while "05" by "5" goes on to record
    // and gives "1~".
    if (multiple == partial) return std::string(1, char('0' + k)) + "~0";
    // The first multiple above the partial dividend means the previous one fits: "17" by "5" stops
    // at 20 and records 3 with 15, giving "3~2".
    if (LengthFirstGreater(multiple, partial)) return record(k - 1, below);
    below.swap(multiple);
  }
  // The digit is capped at 9 even if more would fit: "100" by "5" gives "9~55".
  return record(9, below);
}

std::string StringMath::MyRemove(std::string_view strnum) {
  return std::string(SkipLeadingZeros(strnum));
}

std::string StringMath::MyConvert(std::string_view strnum) {
  const std::size_t point = strnum.find('.');
  if (point == std::string_view::npos) return std::string(strnum) + "~0";
  if (point == 0) return "";
  // A point at the very end leaves an empty fraction, so "5." gives "5~0". Zeros are kept on both
  // sides: "0.05" gives "005~2".
  const std::string_view fraction = strnum.substr(point + 1);
  std::string converted(strnum.substr(0, point));
  converted += fraction;
  converted += '~';
  converted += std::to_string(fraction.size());
  return converted;
}

}  // namespace game
