// `firetown balance --compare`: two contents played side by side, with the same player, ads
// and seed, so a table edit shows as minutes gained or lost per city.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <unistd.h>

#include "app/balance.h"
#include "app/balance_plot.h"

namespace app {
namespace {

// Plays a content from start to end in a throwaway session, then sets two such runs against each
// other as a text table, a JSON document and an SVG plot. The three reports only read their runs,
// so PlayBalanceContent must have filled both results first. The table and the JSON pair cities by
// position in the list, not by name. A negative number of minutes stands for "no figure": the
// table prints words or a dash for it and the JSON a null. Differences are b minus a, so a
// negative one means b is faster.
std::string Minutes(double minutes) { return minutes < 0 ? "not finished" : FixedDecimals(minutes, 1) + " min"; }

// "-2.2 min (-18%)": b against a.
std::string Difference(double a, double b) {
  if (a < 0 || b < 0) return "-";
  const double d = b - a;
  // Only the plus has to be added, a negative number brings its own sign. With a = 12.2 and b =
  // 10, d is -2.2 and 100 * d / a is -18.03, hence "-2.2 min (-18%)".
  std::string text = (d > 0 ? "+" : "") + FixedDecimals(d, 1) + " min";
  // The share is relative to a, so it is left out when a is 0 and the division has no meaning.
  if (a > 0) text += " (" + std::string(d > 0 ? "+" : "") + FixedDecimals(100 * d / a, 0) + "%)";
  return text;
}

std::string Pad(const std::string& text, size_t width) {
  // Text that fills or exceeds the width still gets one space, so two columns never run together.
  // The width counts bytes, not displayed characters.
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// An unfinished run also has totalSeconds, but that is only how long it was played, so it becomes
// -1 instead of passing for a completion time.
double TotalMinutes(const BalanceResult& r) { return r.finished ? r.totalSeconds / 60 : -1; }

}  // namespace

// The options come by value, so the content and save set below stay out of the caller's copy. A
// failed boot or a std::exception from the player returns false with the reason in error; the
// folder calls throw instead.
bool PlayBalanceContent(SessionOptions options, const std::filesystem::path& content, const BalanceOptions& balance,
                        std::ostream* log, BalanceResult& result, std::string& error) {
  // The process id separates processes and the counter separates calls within one, so runs at the
  // same time get different folders.
  static std::atomic<int> runs{0};
  // A save of its own, fresh, removed afterwards: the player's save is never touched.
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                        ("firetown-balance-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
  // Process ids are reused, so an older folder of the same name may still exist; its save would
  // make this run start midway.
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  options.content = content;
  options.save = scratch / "save.db";
  bool ok = true;
  {
    // The session lives in a block of its own so that it is destroyed before the folder holding
    // its save is removed.
    Session session(options);
    if (!session.Boot()) {
      for (const auto& e : session.errors()) error += (error.empty() ? "" : "\n") + e;
      ok = false;
    } else {
      try {
        result = PlayBalance(session, balance, log);
      } catch (const std::exception& e) {
        // Caught here so that Quit and the removal of the folder still happen after a failed play.
        error = std::string("the player stopped: ") + e.what();
        ok = false;
      }
      session.Quit();
    }
  }
  std::filesystem::remove_all(scratch);
  return ok;
}

std::string BalanceCompareTable(const BalanceRun& a, const BalanceRun& b) {
  const size_t nameWidth = 24;
  // A label of 20 characters gives columns of 22; the floor of 16 leaves room for "not finished"
  // and "no such city".
  const size_t width = std::max<size_t>(16, std::max(a.label.size(), b.label.size()) + 2);
  std::ostringstream out;
  out << Pad("", nameWidth) << Pad(a.label, width) << Pad(b.label, width) << "difference\n";
  const size_t cities = std::max(a.result.cities.size(), b.result.cities.size());
  for (size_t i = 0; i < cities; ++i) {
    // The loop runs to the longer list, so one of the two pointers may be null but not both; the
    // name below relies on that.
    const BalanceCity* ca = i < a.result.cities.size() ? &a.result.cities[i] : nullptr;
    const BalanceCity* cb = i < b.result.cities.size() ? &b.result.cities[i] : nullptr;
    const double ma = ca ? ca->minutes() : -1, mb = cb ? cb->minutes() : -1;
    out << Pad(ca ? ca->name : cb->name, nameWidth) << Pad(ca ? Minutes(ma) : "no such city", width)
        << Pad(cb ? Minutes(mb) : "no such city", width) << Difference(ma, mb) << "\n";
  }
  const double ta = TotalMinutes(a.result), tb = TotalMinutes(b.result);
  out << Pad("whole game", nameWidth) << Pad(Minutes(ta), width) << Pad(Minutes(tb), width) << Difference(ta, tb) << "\n";
  return out.str();
}

nlohmann::json BalanceCompareJson(const BalanceRun& a, const BalanceRun& b) {
  auto rounded = [](double minutes) { return nlohmann::json(std::round(minutes * 10) / 10); };
  // A default-constructed json value is null, which keeps the -1 marker out of the output.
  auto when = [&](double minutes) { return minutes < 0 ? nlohmann::json() : rounded(minutes); };
  nlohmann::json cities = nlohmann::json::array();
  const size_t count = std::max(a.result.cities.size(), b.result.cities.size());
  for (size_t i = 0; i < count; ++i) {
    const double ma = i < a.result.cities.size() ? a.result.cities[i].minutes() : -1;
    const double mb = i < b.result.cities.size() ? b.result.cities[i].minutes() : -1;
    cities.push_back({{"name", i < a.result.cities.size() ? a.result.cities[i].name : b.result.cities[i].name},
                      {"a", when(ma)},
                      {"b", when(mb)},
                      {"difference", ma < 0 || mb < 0 ? nlohmann::json() : rounded(mb - ma)}});
  }
  const double ta = TotalMinutes(a.result), tb = TotalMinutes(b.result);
  nlohmann::json out = {{"a", {{"content", a.content.string()}, {"summary", BalanceJson(a.result)}}},
                        {"b", {{"content", b.content.string()}, {"summary", BalanceJson(b.result)}}},
                        {"cities", cities},
                        {"total_minutes", {{"a", when(ta)}, {"b", when(tb)}}}};
  // Taken from the exact minutes and rounded afterwards: 10.04 and 12.06 are written as 10.0 and
  // 12.1, yet their difference as 2.0.
  out["total_minutes"]["difference"] = ta < 0 || tb < 0 ? nlohmann::json() : rounded(tb - ta);
  return out;
}

std::string BalanceCompareSvg(const BalanceRun& a, const BalanceRun& b, const std::string& title) {
  double high = 1;
  for (const BalanceRun* run : {&a, &b})
    for (const BalanceSample& s : run->result.samples) high = std::max(high, MoneyAmount(s.money));
  // The longer run and the highest money of either one set the scale, so both curves share axes
  // and can be compared by eye.
  const MoneyPlot plot(560, 70, std::max(a.result.totalSeconds, b.result.totalSeconds), high);
  const double left = MoneyPlot::kLeft, top = plot.top, plotH = plot.plotH;
  auto x = [&](double seconds) { return plot.X(seconds); };
  std::ostringstream svg;
  plot.Open(svg, title);
  plot.Axes(svg, "minutes of play (money on a log scale; a dotted line where each city was finished)");
  struct Look {
    const BalanceRun* run;
    const char* colour;
    const char* dash;
    double labelY;
  };
  // City labels of a sit at the top of the plot and those of b at the bottom, so two finishes
  // close in time do not print over each other.
  const Look looks[] = {{&a, "#D9822B", "", top + 14}, {&b, "#2B6CD9", "7 4", top + plotH - 8}};
  double legendX = left;
  for (const Look& look : looks) {
    for (const BalanceCity& c : look.run->result.cities) {
      if (c.endSeconds < 0 || c.before) continue;
      const double xx = x(c.endSeconds);
      svg << "<line x1=\"" << FixedDecimals(xx, 1) << "\" y1=\"" << top << "\" x2=\"" << FixedDecimals(xx, 1) << "\" y2=\"" << top + plotH
          << "\" stroke=\"" << look.colour << "\" stroke-opacity=\"0.6\" stroke-dasharray=\"2 3\"/>\n";
      svg << "<text x=\"" << FixedDecimals(xx - 4, 1) << "\" y=\"" << FixedDecimals(look.labelY, 1) << "\" text-anchor=\"end\" fill=\""
          << look.colour << "\">" << EscapeXml(c.name) << " " << FixedDecimals(c.minutes(), 1) << "</text>\n";
    }
    svg << "<polyline fill=\"none\" stroke=\"" << look.colour << "\" stroke-width=\"2\"";
    if (*look.dash) svg << " stroke-dasharray=\"" << look.dash << "\"";
    svg << " points=\"";
    for (const BalanceSample& s : look.run->result.samples) svg << FixedDecimals(x(s.seconds), 1) << "," << FixedDecimals(plot.Y(MoneyAmount(s.money)), 1) << " ";
    svg << "\"/>\n";
    svg << "<line x1=\"" << legendX << "\" y1=\"46\" x2=\"" << legendX + 28 << "\" y2=\"46\" stroke=\"" << look.colour
        << "\" stroke-width=\"3\"" << (*look.dash ? std::string(" stroke-dasharray=\"") + look.dash + "\"" : "") << "/>";
    const double total = TotalMinutes(look.run->result);
    svg << "<text x=\"" << legendX + 34 << "\" y=\"50\">" << EscapeXml(look.run->label) << ": " << Minutes(total) << "</text>\n";
    // Puts the second legend entry at x = 520, in the right half of the 960 wide picture.
    legendX += 440;
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace app
