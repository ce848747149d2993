#pragma once
// Money, gold and diamond amounts grow without bound, so the game keeps every amount as a
// decimal text ("money string": ASCII digits, most significant first, canonically without
// leading zeros, zero written "0") and computes on those texts with StringMath alone.
//
// Every operation is a pure function of its arguments. Results match the long-hand digit
// algorithms the game was designed with for every input they accept, canonical or not
// (leading zeros, the empty text); the arithmetic itself is done with faster decimal
// kernels. Where those algorithms would quietly give a wrong number, or read past a bad
// character, these operations raise an error instead (below).
//
// Errors are exceptions and no partial result ever escapes. Both kinds share the base
// MoneyError, so a caller whose step works on amounts can abandon it with one catch:
// - MoneyFormatError: a character that is not allowed where it stands (anything but '0'-'9'
//   in a money string; a decimal text may also hold one '.').
// - MoneyRangeError: a result a money string cannot hold (a difference below zero, a division
//   by zero, a negative repeat count).
//
// Glossary: the operations keep the names the game's content and tools were built with.
//   CongSoNguyen   add          (cong: plus; so nguyen: whole number)
//   TruSoNguyen    subtract     (tru: minus)
//   NhanSoNguyen   multiply     (nhan: times)
//   ChiaSoNguyen   divide, rounding down (chia: divide)
//   CongSoThuc     add decimals (so thuc: real number); TruSoThuc subtracts them
//   NumBigger      compare (greater than, or equal as well when asked)
//   StringToCurrentcy  the short display form of an amount ("1.23M")
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// Bad amounts mostly come from outside the code (a damaged save, a content file), hence a
// runtime error. what() names the operation and the operand.
class MoneyError : public std::runtime_error {
 public:
  const std::string& operation() const { return operation_; }

 protected:
  MoneyError(std::string_view operation, const std::string& message);

 private:
  std::string operation_;
};

// Names the operation, the parameter that held the bad text, and where in it the fault is.
class MoneyFormatError : public MoneyError {
 public:
  MoneyFormatError(std::string_view operation, std::string_view operand, std::string_view text,
                   std::size_t position);
  const std::string& operand() const { return operand_; }
  std::size_t position() const { return position_; }

 private:
  std::string operand_;
  std::size_t position_;
};

class MoneyRangeError : public MoneyError {
 public:
  MoneyRangeError(std::string_view operation, const std::string& message);
};

class StringMath {
 public:
  // --- Whole numbers. Every character of every operand must be a digit; the empty text is
  // zero. Results are canonical.
  static std::string CongSoNguyen(std::string_view strNum1, std::string_view strNum2);
  // Raises MoneyRangeError when the subtrahend is larger in value than the minuend (leading
  // zeros do not count: "5" - "005" is "0", "5" - "006" is an error).
  static std::string TruSoNguyen(std::string_view strNumBig, std::string_view strNumSmall);
  static std::string NhanSoNguyen(std::string_view strNum1, std::string_view strNum2);
  // Rounds down. Raises MoneyRangeError when the divisor is zero ("0", "000" or "").
  static std::string ChiaSoNguyen(std::string_view strNum1, std::string_view strNum2);

  // The same four, writing the result into `out` (its capacity is reused, which keeps the
  // per-frame income estimate free of allocations). `out` may be one of the operands; on an
  // error it is left untouched.
  static void CongSoNguyenInto(std::string& out, std::string_view strNum1,
                               std::string_view strNum2);
  static void TruSoNguyenInto(std::string& out, std::string_view strNumBig,
                              std::string_view strNumSmall);
  static void NhanSoNguyenInto(std::string& out, std::string_view strNum1,
                               std::string_view strNum2);
  static void ChiaSoNguyenInto(std::string& out, std::string_view strNum1,
                               std::string_view strNum2);

  // strNum1 > strNum2, or isEqual when the texts are identical. Length decides first, so the
  // answer is numeric only for canonical texts ("010" is larger than "9"). Like the other
  // operations it checks every character, so a damaged amount never passes for a number
  // just because its length settles the comparison.
  static bool NumBigger(std::string_view strNum1, std::string_view strNum2, bool isEqual);

  // --- Helpers of the operations above. The game calls only the operations; the helpers are
  // public so their exact behaviour can be pinned by tests.

  // BigNum * x as a canonical text, or the empty text when x is 0.
  static std::string Mul(std::string_view BigNum, int x);
  // One step of long division: "q~r", q the largest digit (at most 9) with q * divisor not
  // above the partial dividend, r the remainder ("" when it is zero; "0" when q * divisor is
  // textually identical to the partial dividend).
  static std::string Dev(std::string_view strBigNum, std::string_view strSmallNum);
  // The text without its leading '0' characters ("000" gives "").
  static std::string MyRemove(std::string_view strnum);
  // Digits-and-scale form of a decimal text: "1.25" gives "125~2", "42" gives "42~0", a text
  // starting with '.' gives "". The point is the first '.'; characters are not checked.
  static std::string MyConvert(std::string_view strnum);

  // --- Display and decimals.

  // [0] the short display form ("1.23M", "$45.6K"): digits cut, never rounded; [1] the long
  // name of the magnitude ("" below 1000). Characters are not checked; the cut is by length.
  static std::array<std::string, 2> StringToCurrentcy(std::string_view c, bool useDV, bool w);
  // Exact sum and difference of non-negative decimal texts (digits and at most one '.').
  static std::string CongSoThuc(std::string_view strNum1, std::string_view strNum2);
  static std::string TruSoThuc(std::string_view strNum1, std::string_view strNum2);
};

}  // namespace game
