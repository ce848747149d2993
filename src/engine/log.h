#pragma once
// The engine's debug log. Lines go to stderr by default; tests and tools can install a sink
// to capture them (the game checks that a corrupt saved value logs exactly one warning).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
// Replaces the sink; returns the previous one so a scope can restore it.
LogSink SetSink(LogSink sink);
// Lines below this level are dropped (the default keeps everything).
void SetMinLevel(LogLevel level);
}  // namespace Log

// Captures log lines for the lifetime of the object (tests use it).
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<Line>& lines() const { return lines_; }
  int Count(LogLevel level) const;

 private:
  std::vector<Line> lines_;
  LogSink previous_;
};

}  // namespace engine
