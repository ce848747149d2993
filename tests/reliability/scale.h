#pragma once
// How many cases the reliability runs try. CI runs the bounded counts; the full counts run
// with FIRETOWN_RELIABILITY=full (scripts/reliability.sh), and every run prints its figures
// as "figures: NAME: ..." lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace reliability {

inline bool FullRun() {
  const char* scale = std::getenv("FIRETOWN_RELIABILITY");
  return scale != nullptr && std::strcmp(scale, "full") == 0;
}

inline int Count(int bounded, int full) { return FullRun() ? full : bounded; }

inline void Figures(const std::string& name, const std::string& line) {
  std::printf("figures: %s: %s (%s run)\n", name.c_str(), line.c_str(), FullRun() ? "full" : "bounded");
  std::fflush(stdout);
}

}  // namespace reliability
