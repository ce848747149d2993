#pragma once
// What the balance player and its reports share: money strings read as numbers, and the frame
// of a plot of money (log scale) against minutes of play, so a single run and a comparison draw
// alike.
#include <iosfwd>
#include <string>

namespace app {

// A money string as a number ("" reads as 0).
double MoneyAmount(const std::string& money);
std::string FixedDecimals(double v, int decimals);
std::string EscapeXml(const std::string& text);

struct MoneyPlot {
  static constexpr double kWidth = 960, kLeft = 80, kRight = 24, kBottom = 56;
  // `seconds` of play along x; money up to `highest` along y, a decade per grid line.
  MoneyPlot(double height, double top, double seconds, double highest);

  double height, top, plotW, plotH;
  double minutes;  // along x, at least 1
  int decades;     // along y, at least 1

  double X(double seconds) const;
  double Y(double amount) const;
  // The svg element, its white ground and the title.
  void Open(std::ostream& svg, const std::string& title) const;
  // The decade lines with their dollars, the minute ticks, the caption under them and the frame.
  void Axes(std::ostream& svg, const std::string& caption) const;
};

}  // namespace app
