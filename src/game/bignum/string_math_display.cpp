// Short display form of amounts and the operations on decimal texts with a fraction part.
#include <algorithm>
#include <string>
#include <utility>

#include "game/bignum/string_math.h"

namespace game {
namespace {

// One magnitude of the short display form: texts of at least minLength digits lose their
// last `removed` digits and show `decimals` of the kept ones after a point.
struct Magnitude {
  std::size_t minLength;
  std::size_t removed;
  std::size_t decimals;
  const char* suffix;
  const char* longName;
};

// Short-scale names. The cuts keep two to five digits, enough for the point to have digits
// on both sides; from 10^36 on the number in front of "Dec" just grows longer.
constexpr Magnitude kMagnitudes[] = {
    {4, 2, 1, "K", "Thousand"},       {7, 4, 2, "M", "Million"},
    {10, 7, 2, "B", "Billion"},       {13, 10, 2, "T", "Trillion"},
    {16, 14, 1, "Qua", "Quadrillion"}, {19, 17, 1, "Qui", "Quintillion"},
    {22, 20, 1, "Sex", "Sextillion"},  {25, 23, 1, "Sep", "Septillion"},
    {28, 26, 1, "Oct", "Octillion"},   {31, 29, 1, "Non", "Nonillion"},
    {34, 32, 1, "Dec", "Decillion"},
};

// A decimal text split at its point; a text without one counts as having ".0".
struct DecimalParts {
  std::string_view whole;
  std::string_view fraction;
};

DecimalParts SplitDecimal(std::string_view operation, std::string_view operand,
                          std::string_view text) {
  const std::size_t point = text.find('.');
  DecimalParts parts{text, "0"};
  if (point != std::string_view::npos) parts = {text.substr(0, point), text.substr(point + 1)};
  // Everything but the one point must be a digit (a second point is a fault too).
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == point) continue;
    if (static_cast<unsigned char>(text[i] - '0') > 9) {
      throw MoneyFormatError(operation, operand, text, i);
    }
  }
  return parts;
}

// Both operands as digit strings of one width: whole parts padded on the left, fractions on
// the right, so they line up digit for digit.
struct AlignedDigits {
  std::string first;
  std::string second;
  std::size_t wholeWidth;
  std::size_t fractionWidth;
};

AlignedDigits Align(const DecimalParts& a, const DecimalParts& b) {
  AlignedDigits aligned;
  aligned.wholeWidth = std::max(a.whole.size(), b.whole.size());
  aligned.fractionWidth = std::max(a.fraction.size(), b.fraction.size());
  const auto join = [&](const DecimalParts& parts) {
    std::string digits(aligned.wholeWidth - parts.whole.size(), '0');
    digits += parts.whole;
    digits += parts.fraction;
    digits.append(aligned.fractionWidth - parts.fraction.size(), '0');
    return digits;
  };
  aligned.first = join(a);
  aligned.second = join(b);
  return aligned;
}

}  // namespace

std::array<std::string, 2> StringMath::StringToCurrentcy(std::string_view c, bool useDV,
                                                        bool w) {
  const Magnitude* magnitude = nullptr;
  for (const Magnitude& row : kMagnitudes) {
    if (c.size() >= row.minLength) magnitude = &row;
  }
  std::string shown = w ? "$" : "";
  if (magnitude == nullptr) {  // below 1000 (the empty text too): shown as it is
    shown += c;
    return {std::move(shown), ""};
  }
  const std::string_view kept = c.substr(0, c.size() - magnitude->removed);
  const std::string_view suffix = useDV ? magnitude->suffix : "";
  shown.reserve(shown.size() + kept.size() + 1 + suffix.size());  // one allocation at most
  shown += kept.substr(0, kept.size() - magnitude->decimals);
  shown += '.';
  shown += kept.substr(kept.size() - magnitude->decimals);
  shown += suffix;
  return {std::move(shown), magnitude->longName};
}

std::string StringMath::CongSoThuc(std::string_view strNum1, std::string_view strNum2) {
  const DecimalParts a = SplitDecimal("CongSoThuc", "strNum1", strNum1);
  const DecimalParts b = SplitDecimal("CongSoThuc", "strNum2", strNum2);
  const AlignedDigits aligned = Align(a, b);
  const std::size_t width = aligned.first.size();

  // Leading zeros stay: the sum keeps the full aligned width, plus a digit for a carry.
  std::string sum(width + 1, '0');
  int carry = 0;
  for (std::size_t i = width; i-- > 0;) {
    const int digit = (aligned.first[i] - '0') + (aligned.second[i] - '0') + carry;
    carry = digit >= 10;
    sum[i + 1] = char('0' + digit - 10 * carry);
  }
  if (carry) {
    sum[0] = '1';
  } else {
    sum.erase(0, 1);
  }
  sum.insert(sum.size() - aligned.fractionWidth, 1, '.');
  return sum;
}

std::string StringMath::TruSoThuc(std::string_view strNum1, std::string_view strNum2) {
  const DecimalParts a = SplitDecimal("TruSoThuc", "strNum1", strNum1);
  const DecimalParts b = SplitDecimal("TruSoThuc", "strNum2", strNum2);
  const AlignedDigits aligned = Align(a, b);
  const int order = aligned.first.compare(aligned.second);
  if (order == 0) return "0";
  const bool negative = order < 0;
  const std::string& minuend = negative ? aligned.second : aligned.first;
  const std::string& subtrahend = negative ? aligned.first : aligned.second;

  std::string difference(minuend.size(), '0');
  int borrow = 0;
  for (std::size_t i = minuend.size(); i-- > 0;) {
    const int taken = (subtrahend[i] - '0') + borrow;
    const int digit = minuend[i] - '0';
    borrow = digit < taken;
    difference[i] = char('0' + digit + 10 * borrow - taken);
  }

  const std::string_view digits = difference;
  const std::string_view whole = digits.substr(0, aligned.wholeWidth);
  // An all-zero whole part (or none at all) is written as one "0"; other leading zeros stay.
  const bool wholeIsZero = whole.find_first_not_of('0') == std::string_view::npos;
  std::string result = negative ? "-" : "";
  result += wholeIsZero ? std::string_view("0") : whole;
  result += '.';
  result += digits.substr(aligned.wholeWidth);
  return result;
}

}  // namespace game
