#pragma once
// The long-hand digit algorithms of StringMath, written step by step and slow on purpose:
// repeated addition for multiples, nine trial multiplications per quotient digit, digit
// arrays parsed one character at a time. The differential test holds the game's fast
// StringMath to exactly these results, and the benchmark measures against them.
//
// One liberty, which changes no result: within one product or one quotient digit the
// multiples of the same number are one chain of additions, and StringMath walks the chain
// once instead of once per multiple (see Multiples). That keeps the differential test quick.
// LetterStringMath is the same code making every multiple afresh, as the steps are written;
// the benchmark measures that one.
//
// Not game code: a character that is not a digit fails where this version parses it and
// nowhere else, and no range checks are made (a subtrahend above the minuend or a zero
// divisor give whatever the steps give).
#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

struct FormatError : std::runtime_error {
  FormatError() : std::runtime_error("not a digit") {}
};

template <bool KeepChains>
class BasicStringMath {
 public:
  static std::string CongSoNguyen(const std::string& a, const std::string& b) {
    // 1. Pad the shorter on the left.
    const std::size_t n = std::max(a.size(), b.size());
    WorkArray<char> paddedA(n), paddedB(n);
    PadLeft(a, paddedA);
    PadLeft(b, paddedB);
    // 2. Digit arrays, least significant first.
    WorkArray<int> x(n), y(n);
    ParseDigits(paddedA, x);
    ParseDigits(paddedB, y);
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
    // 3. Column sums with a carry.
    WorkArray<int> result(n + 1);
    int carry = 0;
    int lastSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const int s = x[i] + y[i] + carry;
      result[i] = s < 10 ? s : s - 10;
      carry = s > 9 ? 1 : 0;
      lastSum = s;
    }
    // 4. A final carry fills the top slot.
    if (lastSum >= 10) result[n] = 1;
    // 5. Back to text of n + 1 digits, dropping the spare top slot when nothing was carried.
    std::reverse(result.begin(), result.end());
    WorkArray<char> text(n + 1);
    for (std::size_t i = 0; i <= n; ++i) text[i] = char('0' + result[i]);
    const char* first = carry == 0 ? text.begin() + 1 : text.begin();
    // 6.
    return StripOrZero(first, text.end());
  }

  static std::string TruSoNguyen(const std::string& big, const std::string& small) {
    // 1. Only a shorter subtrahend is padded.
    WorkArray<char> paddedSmall(std::max(big.size(), small.size()));
    PadLeft(small, paddedSmall);
    // 2.
    WorkArray<int> x(big.size()), y(paddedSmall.size());
    ParseDigits(big, x);
    ParseDigits(paddedSmall, y);
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
    // 3. Walk the minuend's width; the last borrow is dropped.
    WorkArray<int> result(big.size());
    int borrow = 0;
    for (std::size_t i = 0; i < big.size(); ++i) {
      const int d = y[i] + borrow;
      if (x[i] >= d) {
        result[i] = x[i] - d;
        borrow = 0;
      } else {
        result[i] = x[i] + 10 - d;
        borrow = 1;
      }
    }
    // 4.
    std::reverse(result.begin(), result.end());
    WorkArray<char> text(big.size());
    for (std::size_t i = 0; i < big.size(); ++i) text[i] = char('0' + result[i]);
    return StripOrZero(text.begin(), text.end());
  }

  static std::string NhanSoNguyen(const std::string& a, const std::string& b) {
    // 1.
    const std::vector<int> digits = DigitArray(b);
    // 2. and 3. Partial products from the units digit up, summed in that order.
    Multiples multiples(a);
    std::string total;
    std::size_t k = 0;
    for (std::size_t i = digits.size(); i-- > 0; ++k) {
      const std::string partial = multiples.Mul(digits[i]) + std::string(k, '0');
      total = CongSoNguyen(total, partial);
    }
    // 4.
    return StripOrZero(total);
  }

  static std::string Mul(const std::string& a, int x) {
    std::string result;
    for (int i = 0; i < x; ++i) result = CongSoNguyen(result, a);
    return result;
  }

  // Mul(a, x) for one a and several x. Mul(a, x) is the x-th step of one and the same chain of
  // additions (Mul(a, x) = CongSoNguyen(Mul(a, x - 1), a), Mul(a, 0) = ""), so the steps
  // already made are kept and the chain is only walked further when a larger x is asked
  // for: the same texts as calling Mul each time, without redoing the additions. The text
  // returned stays valid until the next call.
  class Multiples {
   public:
    explicit Multiples(const std::string& a) : a_(a) {
      steps_.reserve(10);
      steps_.emplace_back();
    }
    const std::string& Mul(int x) {
      if constexpr (!KeepChains) {
        steps_.back() = BasicStringMath::Mul(a_, x);
        return steps_.back();
      }
      while (int(steps_.size()) <= x) steps_.push_back(CongSoNguyen(steps_.back(), a_));
      return steps_[x];
    }

   private:
    const std::string& a_;
    std::vector<std::string> steps_;
  };

  static bool NumBigger(const std::string& a, const std::string& b, bool isEqual) {
    if (a == b) return isEqual;
    if (a.size() > b.size()) return true;
    if (a.size() < b.size()) return false;
    WorkArray<int> x(a.size()), y(b.size());
    ParseDigits(a, x);
    ParseDigits(b, y);
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (x[i] != y[i]) return x[i] > y[i];
    }
    return false;  // not reached: equal-length texts that differ differ somewhere
  }

  static std::string ChiaSoNguyen(std::string a, std::string b) {
    // 1.
    a = MyRemove(a);
    b = MyRemove(b);
    if (a == b) return "1";
    std::string quotient;
    if (NumBigger(a, b, false)) {
      // 2. Long division, one Dev per quotient digit.
      std::string partial = a.substr(0, b.size());
      std::size_t next = b.size();
      while (true) {
        const std::string record = Dev(partial, b);
        const std::size_t tilde = record.find('~');
        quotient += record.substr(0, tilde);
        const std::string remainder = record.substr(tilde + 1);
        if (next >= a.size()) break;
        partial = remainder + a[next++];
        if (partial[0] == '0') partial.erase(0, 1);
      }
    } else {
      // 3.
      quotient = "0";
    }
    // 4.
    return StripOrZero(quotient);
  }

  static std::string Dev(const std::string& p, const std::string& b) {
    Multiples multiples(b);
    for (int k = 1; k <= 9; ++k) {
      const std::string& m = multiples.Mul(k);
      if (m == p) return std::to_string(k) + "~0";
      if (NumBigger(m, p, false)) {
        return std::to_string(k - 1) + "~" + DropOneZero(TruSoNguyen(p, multiples.Mul(k - 1)));
      }
    }
    return "9~" + DropOneZero(TruSoNguyen(p, multiples.Mul(9)));
  }

  static std::string MyRemove(const std::string& s) {
    std::size_t first = 0;
    while (first < s.size() && s[first] == '0') ++first;
    return s.substr(first);
  }

  static std::string MyConvert(const std::string& s) {
    const std::size_t point = s.find('.');
    if (point == std::string::npos) return s + "~0";
    if (point == 0) return "";
    const std::string before = s.substr(0, point);
    const std::string after = s.substr(point + 1);
    return before + after + "~" + std::to_string(after.size());
  }

  static std::array<std::string, 2> StringToCurrentcy(const std::string& c, bool useDV, bool w) {
    struct Row {
      std::size_t from, to, removed, decimals, minKept;
      const char* suffix;
      const char* name;
    };
    static const Row rows[] = {
        {0, 3, 0, 0, 0, "", ""},
        {4, 6, 2, 1, 2, "K", "Thousand"},
        {7, 9, 4, 2, 3, "M", "Million"},
        {10, 12, 7, 2, 3, "B", "Billion"},
        {13, 15, 10, 2, 3, "T", "Trillion"},
        {16, 18, 14, 1, 2, "Qua", "Quadrillion"},
        {19, 21, 17, 1, 2, "Qui", "Quintillion"},
        {22, 24, 20, 1, 2, "Sex", "Sextillion"},
        {25, 27, 23, 1, 2, "Sep", "Septillion"},
        {28, 30, 26, 1, 2, "Oct", "Octillion"},
        {31, 33, 29, 1, 2, "Non", "Nonillion"},
        {34, std::string::npos, 32, 1, 2, "Dec", "Decillion"},
    };
    const std::size_t n = c.size();
    const Row* row = &rows[0];
    for (const Row& r : rows) {
      if (n >= r.from && n <= r.to) row = &r;
    }
    // 1.
    std::string text = c.substr(0, n - row->removed);
    // 2. The first row has no point.
    if (row->decimals > 0 && text.size() >= row->minKept) {
      text.insert(text.size() - row->decimals, ".");
    }
    // 3.
    if (w) text = "$" + text;
    if (useDV) text += row->suffix;
    // 4.
    return {text, row->name};
  }

  static std::string CongSoThuc(std::string a, std::string b) {
    Parts x = Split(a), y = Split(b);
    const std::size_t fraction = AlignParts(x, y);
    // 4. Steps 2-5 of CongSoNguyen on the joined digits, leading zeros kept.
    std::string sum = AddKeepingZeros(x.whole + x.fraction, y.whole + y.fraction);
    // 5.
    sum.insert(sum.size() - fraction, ".");
    return sum;
  }

  static std::string TruSoThuc(std::string a, std::string b) {
    Parts x = Split(a), y = Split(b);
    AlignParts(x, y);
    const std::size_t wholeWidth = x.whole.size();
    const std::vector<int> first = DigitArray(x.whole + x.fraction);
    const std::vector<int> second = DigitArray(y.whole + y.fraction);
    // 2. Compare from the most significant digit.
    int order = 0;
    for (std::size_t i = 0; i < first.size() && order == 0; ++i) {
      if (first[i] != second[i]) order = first[i] > second[i] ? 1 : -1;
    }
    if (order == 0) return "0";
    const bool bLarger = order < 0;
    std::vector<int> big = bLarger ? second : first;
    std::vector<int> small = bLarger ? first : second;
    // 3. Subtract keeping every digit.
    std::reverse(big.begin(), big.end());
    std::reverse(small.begin(), small.end());
    std::vector<int> result(big.size(), 0);
    int borrow = 0;
    for (std::size_t i = 0; i < big.size(); ++i) {
      const int d = small[i] + borrow;
      if (big[i] >= d) {
        result[i] = big[i] - d;
        borrow = 0;
      } else {
        result[i] = big[i] + 10 - d;
        borrow = 1;
      }
    }
    std::reverse(result.begin(), result.end());
    const std::string text = ToText(result);
    // 4.
    std::string whole = text.substr(0, wholeWidth);
    const std::string fraction = text.substr(wholeWidth);
    // 5.
    bool allZero = true;
    for (char ch : whole) allZero = allZero && ch == '0';
    if (allZero) whole = "0";
    // 6.
    return (bLarger ? "-" : "") + whole + "." + fraction;
  }

 private:
  struct Parts {
    std::string whole, fraction;
  };

  static int ParseDigit(char c) {
    if (c < '0' || c > '9') throw FormatError();
    return c - '0';
  }

  // A working array on the stack for up to 256 entries, so that the slow steps are not
  // slowed further by the allocator.
  template <class T>
  class WorkArray {
   public:
    explicit WorkArray(std::size_t size) : size_(size), data_(inline_) {
      if (size > kInline) {
        heap_.reset(new T[size]);
        data_ = heap_.get();
      }
      std::fill(data_, data_ + size, T());
    }
    WorkArray(const WorkArray&) = delete;
    WorkArray& operator=(const WorkArray&) = delete;
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    std::size_t size() const { return size_; }

   private:
    static constexpr std::size_t kInline = 256;
    std::size_t size_;
    T inline_[kInline];
    std::unique_ptr<T[]> heap_;
    T* data_;
  };

  template <class Text>
  static void ParseDigits(Text& text, WorkArray<int>& digits) {
    std::size_t i = 0;
    for (char c : text) digits[i++] = ParseDigit(c);
  }

  static std::vector<int> DigitArray(const std::string& s) {
    std::vector<int> digits;
    digits.reserve(s.size());
    for (char c : s) digits.push_back(ParseDigit(c));
    return digits;
  }

  static std::string ToText(const std::vector<int>& digits) {
    std::string text(digits.size(), '0');
    for (std::size_t i = 0; i < digits.size(); ++i) text[i] = char('0' + digits[i]);
    return text;
  }

  // Right-aligns s in padded, filling the left with '0'.
  static void PadLeft(const std::string& s, WorkArray<char>& padded) {
    const std::size_t zeros = padded.size() - s.size();
    std::fill(padded.begin(), padded.begin() + zeros, '0');
    std::copy(s.begin(), s.end(), padded.begin() + zeros);
  }

  static void PadLeft(std::string& s, std::size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), '0');
  }

  static std::string StripOrZero(const char* first, const char* last) {
    while (first != last && *first == '0') ++first;
    return first == last ? std::string("0") : std::string(first, last);
  }

  static std::string StripOrZero(const std::string& s) {
    return StripOrZero(s.data(), s.data() + s.size());
  }

  static std::string DropOneZero(std::string s) {
    if (!s.empty() && s[0] == '0') s.erase(0, 1);
    return s;
  }

  // Steps 1 and 2 of CongSoThuc: ".0" for a text without a point, then split at the point.
  static Parts Split(std::string s) {
    if (s.find('.') == std::string::npos) s += ".0";
    const std::size_t point = s.find('.');
    return {s.substr(0, point), s.substr(point + 1)};
  }

  // Step 3: whole parts padded on the left, fractions on the right. Returns the fraction width.
  static std::size_t AlignParts(Parts& x, Parts& y) {
    const std::size_t whole = std::max(x.whole.size(), y.whole.size());
    const std::size_t fraction = std::max(x.fraction.size(), y.fraction.size());
    PadLeft(x.whole, whole);
    PadLeft(y.whole, whole);
    x.fraction.append(fraction - x.fraction.size(), '0');
    y.fraction.append(fraction - y.fraction.size(), '0');
    return fraction;
  }

  static std::string AddKeepingZeros(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    std::vector<int> x = DigitArray(a);
    std::vector<int> y = DigitArray(b);
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
    std::vector<int> result(n + 1, 0);
    int carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const int s = x[i] + y[i] + carry;
      result[i] = s < 10 ? s : s - 10;
      carry = s > 9 ? 1 : 0;
    }
    if (carry) result[n] = 1;
    std::reverse(result.begin(), result.end());
    std::string text = ToText(result);
    if (carry == 0) text.erase(0, 1);
    return text;
  }
};

using StringMath = BasicStringMath<true>;
using LetterStringMath = BasicStringMath<false>;

}  // namespace reference
