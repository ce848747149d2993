/*
 * Rewrites a single status line on standard error, with dirty_ recording that text is showing, so
 * that both the throttle and the clearing depend on it.
 */
#include "app/progress.h"

#include <cstdio>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace app {

ProgressLine::ProgressLine(std::string command) : command_(std::move(command)) {
#ifndef __EMSCRIPTEN__
  enabled_ = isatty(STDERR_FILENO) == 1;
#endif
}

ProgressLine::~ProgressLine() { Done(); }

void ProgressLine::Show(const std::string& text) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // The limit holds only while a line is showing: after Done the next text appears at once.
  if (dirty_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  // \r and erase-to-end: the line is written over, never scrolled.
  std::fprintf(stderr, "\r\033[K%s: %s", command_.c_str(), text.c_str());
  std::fflush(stderr);
  dirty_ = true;
}

void ProgressLine::Done() {
  if (!enabled_ || !dirty_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  dirty_ = false;
}

}  // namespace app
