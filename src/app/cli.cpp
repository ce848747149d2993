/*
 * Hands out command-line arguments by name and marks each one taken in used_. Int builds on Value
 * and ParseInt, and bad input is thrown as UsageError. Rest belongs after the other reads, because
 * it takes every unmarked argument as left over.
 */
#include "app/cli.h"

#include <charconv>

namespace app {

bool Args::Flag(const std::string& name) {
  bool found = false;
  for (size_t i = 0; i < args_.size(); ++i) {
    if (!used_[i] && args_[i] == name) {
      used_[i] = true;
      found = true;
    }
  }
  return found;
}

std::optional<std::string> Args::Value(const std::string& name) {
  std::optional<std::string> value;
  for (size_t i = 0; i < args_.size(); ++i) {
    if (used_[i]) continue;
    if (args_[i] == name) {
      if (i + 1 >= args_.size()) throw UsageError(name + " needs a value");
      used_[i] = used_[i + 1] = true;
      // The last occurrence wins: "--frames 10 --frames=20" gives 20, with both marked as used.
      // The following argument is taken as the value even if it starts with a dash.
      value = args_[i + 1];
      ++i;
    } else if (args_[i].rfind(name + "=", 0) == 0) {
      used_[i] = true;
      value = args_[i].substr(name.size() + 1);
    }
  }
  return value;
}

std::optional<int64_t> Args::Int(const std::string& name, int64_t min, int64_t max) {
  auto text = Value(name);
  if (!text) return std::nullopt;
  return ParseInt(*text, name, min, max);
}

std::vector<std::string> Args::Rest() {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args_.size(); ++i) {
    if (used_[i]) continue;
    // A lone "-" and negative numbers such as "-5" count as plain arguments.
    if (args_[i].size() > 1 && args_[i][0] == '-' && !(args_[i][1] >= '0' && args_[i][1] <= '9'))
      throw UsageError("unknown option " + args_[i]);
    rest.push_back(args_[i]);
  }
  return rest;
}

int64_t ParseInt(const std::string& text, const std::string& what, int64_t min, int64_t max) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" is caught by comparing the
  // end.
  if (ec != std::errc() || end != text.data() + text.size())
    throw UsageError(what + ": '" + text + "' is not a whole number");
  if (value < min || value > max)
    throw UsageError(what + ": " + text + " is out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
  return value;
}

std::pair<int, int> ParseSize(const std::string& text, const std::string& what) {
  auto x = text.find('x');
  // Splits at the first x; "720x1280x2" fails because "1280x2" is no number.
  if (x == std::string::npos) throw UsageError(what + ": expected WIDTHxHEIGHT, got '" + text + "'");
  int w = static_cast<int>(ParseInt(text.substr(0, x), what, 64, 16384));
  int h = static_cast<int>(ParseInt(text.substr(x + 1), what, 64, 16384));
  return {w, h};
}

}  // namespace app
