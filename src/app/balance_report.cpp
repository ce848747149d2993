// The reports of a balance run: a CSV of samples, an SVG plot and a JSON summary.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/balance.h"
#include "app/balance_plot.h"

namespace app {
namespace {

// "$1.5K", "$20M": the axis labels.
std::string ShortDollars(double v) {
  static const char* units[] = {"", "K", "M", "B", "T", "Qua", "Qui"};
  int unit = 0;
  // 1500 becomes 1.5 with unit 1, "$1.5K". The limit of 6 is the last index of units, so larger
  // amounts keep growing in front of "Qui": 1e21 reads "$1000Qui".
  while (v >= 1000 && unit < 6) {
    v /= 1000;
    ++unit;
  }
  // One decimal only for a scaled value below 10, so 1000 gives "$1.0K", 20000 gives "$20K" and a
  // plain 1 gives "$1".
  return "$" + FixedDecimals(v, v < 10 && unit > 0 ? 1 : 0) + units[unit];
}

}  // namespace

// strtod reads the leading number and ignores what follows; text without a number gives 0 and
// nothing is thrown. The result is a double, good for plotting but not for exact sums.
double MoneyAmount(const std::string& money) { return money.empty() ? 0.0 : std::strtod(money.c_str(), nullptr); }

std::string FixedDecimals(double v, int decimals) {
  char buffer[64];
  // snprintf stops at the buffer's size, so a number longer than 63 characters is cut rather than
  // written past the end.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Each character is replaced once, so the ampersand of an inserted entity is not escaped again.
// Apostrophes pass unchanged: the result suits element text and double-quoted attributes.
std::string EscapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// The floors of one minute and one decade keep X and Y from dividing by zero on an empty run. For
// height 560 and top 70, plotH is 560 - 70 - 56 = 434; a highest of 25000 has a log10 of 4.4 and
// gets 5 decades.
MoneyPlot::MoneyPlot(double height, double top, double seconds, double highest)
    : height(height),
      top(top),
      plotW(kWidth - kLeft - kRight),
      plotH(height - top - kBottom),
      minutes(std::max(1.0, seconds / 60)),
      decades(std::max(1, static_cast<int>(std::ceil(std::log10(std::max(1.0, highest)))))) {}

// Halfway through a 30 minute run, 900 seconds, gives 80 + 856 * 0.5 = 508. Times past the end are
// not clamped, unlike amounts in Y.
double MoneyPlot::X(double seconds) const { return kLeft + plotW * (seconds / 60) / minutes; }

double MoneyPlot::Y(double amount) const {
  // Amounts below one dollar, zero included, are raised to 1 and lie on the bottom line, since
  // their logarithm would be negative or undefined.
  const double v = std::clamp(std::log10(std::max(amount, 1.0)), 0.0, static_cast<double>(decades));
  // SVG's y grows downwards, hence the 1 - share: with 5 decades, 1000 dollars lies 3/5 of the way
  // up.
  return top + plotH * (1 - v / decades);
}

// Leaves the svg element open; the caller writes the closing tag after its own shapes.
void MoneyPlot::Open(std::ostream& svg, const std::string& title) const {
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height << "\" viewBox=\"0 0 "
      << kWidth << " " << height << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">" << EscapeXml(title) << "</text>\n";
}

void MoneyPlot::Axes(std::ostream& svg, const std::string& caption) const {
  for (int d = 0; d <= decades; ++d) {
    const double yy = top + plotH * (1 - static_cast<double>(d) / decades);
    svg << "<line x1=\"" << kLeft << "\" y1=\"" << FixedDecimals(yy, 1) << "\" x2=\"" << kLeft + plotW << "\" y2=\""
        << FixedDecimals(yy, 1) << "\" stroke=\"#dde\"/>\n";
    // Beyond 12 decades only the even ones are labelled, to keep the text apart: 15 decades draw
    // 16 lines but 8 labels.
    if (decades <= 12 || d % 2 == 0)
      svg << "<text x=\"" << kLeft - 6 << "\" y=\"" << FixedDecimals(yy + 4, 1) << "\" text-anchor=\"end\">"
          << ShortDollars(std::pow(10.0, d)) << "</text>\n";
  }
  // The step grows with the length to limit the ticks: 90 minutes take steps of 10, while exactly
  // 60 still takes steps of 5.
  const double step = minutes > 120 ? 20 : minutes > 60 ? 10 : minutes > 20 ? 5 : 1;
  // The small tolerance keeps a last tick that falls right on the end from being lost to rounding.
  for (double m = 0; m <= minutes + 1e-9; m += step)
    svg << "<text x=\"" << FixedDecimals(X(m * 60), 1) << "\" y=\"" << top + plotH + 18 << "\" text-anchor=\"middle\">" << m
        << "</text>\n";
  // The caption is written as it is, unlike the title, so it must already be valid XML text.
  svg << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << height - 12 << "\" text-anchor=\"middle\">" << caption << "</text>\n";
  svg << "<rect x=\"" << kLeft << "\" y=\"" << top << "\" width=\"" << plotW << "\" height=\"" << plotH
      << "\" fill=\"none\" stroke=\"#667\"/>\n";
}

// Money and income go out as the sample's own strings, without a detour through double that could
// lose digits. The columns must stay in the header's order.
std::string BalanceCsv(const BalanceResult& result) {
  std::ostringstream out;
  out << "time,money,income_per_minute,city,quests_claimed,ads_watched\n";
  for (const BalanceSample& s : result.samples)
    out << FixedDecimals(s.seconds, 1) << "," << s.money << "," << s.incomePerMinute << "," << s.city << "," << s.questsClaimed
        << "," << s.adsWatched << "\n";
  return out.str();
}

nlohmann::json BalanceJson(const BalanceResult& result) {
  nlohmann::json cities = nlohmann::json::array();
  for (const BalanceCity& c : result.cities) {
    const double minutes = c.minutes();
    cities.push_back({{"name", c.name},
                      {"minutes", minutes < 0 ? nlohmann::json() : nlohmann::json(std::round(minutes * 10) / 10)},
                      {"manager_gain", c.lowestManagerGain < 0 ? nlohmann::json()
                                                               : nlohmann::json(std::round(c.lowestManagerGain * 100) / 100)},
                      {"longest_idle_seconds", std::round(c.longestIdleSeconds * 10) / 10},
                      {"idle_seconds", std::round(c.idleSeconds * 10) / 10}});
  }
  // Seconds / 6 are tenths of a minute: 754 seconds round to 126 tenths, 12.6 minutes. An
  // unfinished run gets its played time here too.
  return {{"cities", cities},
          {"total_minutes", std::round(result.totalSeconds / 6) / 10},
          {"ads_watched", result.adsWatched}};
}

std::string BalanceSvg(const BalanceResult& result, const std::string& title) {
  double high = 1;
  // Income counts as well, because both curves are drawn on the same money axis.
  for (const BalanceSample& s : result.samples) high = std::max({high, MoneyAmount(s.money), MoneyAmount(s.incomePerMinute)});
  const MoneyPlot plot(540, 56, result.totalSeconds, high);
  const double top = plot.top, plotH = plot.plotH;
  auto x = [&](double seconds) { return plot.X(seconds); };

  std::ostringstream svg;
  plot.Open(svg, title);

  // One band per city, from its start to its end (or the end of the run).
  static const char* bands[] = {"#E8F4E2", "#E2F0F4", "#EEEAF6", "#F6F0E2"};
  // The bands come before the axes and curves because SVG paints in document order and they would
  // cover them.
  for (const BalanceCity& c : result.cities) {
    // The first city rightly starts at 0, so a zero start rules out only the later ones.
    if (c.startSeconds <= 0 && c.index > 0 && c.endSeconds < 0) continue;  // never reached
    const double from = c.startSeconds, to = c.endSeconds >= 0 ? c.endSeconds : result.totalSeconds;
    // The width is held at 0 or more, as SVG does not allow a negative one. Colours repeat after
    // four cities: index 4 takes the first again.
    svg << "<rect x=\"" << FixedDecimals(x(from), 1) << "\" y=\"" << top << "\" width=\""
        << FixedDecimals(std::max(0.0, x(to) - x(from)), 1) << "\" height=\"" << plotH << "\" fill=\"" << bands[c.index % 4]
        << "\"/>\n";
    svg << "<text x=\"" << FixedDecimals(x(from) + 4, 1) << "\" y=\"" << top + 14 << "\" fill=\"#445\">" << EscapeXml(c.name)
        << "</text>\n";
    if (c.endSeconds >= 0) {
      svg << "<line x1=\"" << FixedDecimals(x(to), 1) << "\" y1=\"" << top << "\" x2=\"" << FixedDecimals(x(to), 1) << "\" y2=\""
          << top + plotH << "\" stroke=\"#889\" stroke-dasharray=\"4 3\"/>\n";
      svg << "<text x=\"" << FixedDecimals(x(to) - 4, 1) << "\" y=\"" << top + 30 << "\" text-anchor=\"end\" fill=\"#445\">"
          << FixedDecimals(c.minutes(), 1) << " min</text>\n";
    }
  }
  plot.Axes(svg, "minutes of play");

  // The value parameter is generic because each lambda passed in has a type of its own; it picks
  // which figure of a sample is plotted.
  auto line = [&](auto value, const char* colour, const char* name, double legendX) {
    svg << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
    for (const BalanceSample& s : result.samples)
      svg << FixedDecimals(x(s.seconds), 1) << "," << FixedDecimals(plot.Y(value(s)), 1) << " ";
    svg << "\"/>\n";
    svg << "<line x1=\"" << legendX << "\" y1=\"40\" x2=\"" << legendX + 24 << "\" y2=\"40\" stroke=\"" << colour
        << "\" stroke-width=\"3\"/><text x=\"" << legendX + 30 << "\" y=\"44\">" << name << "</text>\n";
  };
  line([](const BalanceSample& s) { return MoneyAmount(s.money); }, "#D9822B", "money (log scale)", MoneyPlot::kWidth - 330);
  line([](const BalanceSample& s) { return MoneyAmount(s.incomePerMinute); }, "#2B6CD9", "income per minute",
       MoneyPlot::kWidth - 170);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace app
