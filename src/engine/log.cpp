/*
 * Sends log lines that reach the minimum level to one replaceable sink, stderr at first.
 * LogCapture swaps in a sink that stores the lines and puts the old one back when destroyed.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {
namespace {

void StderrSink(LogLevel level, std::string_view message) {
  const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
  // A string_view need not end in a zero byte, so the length is passed explicitly.
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

LogSink& Sink() {
  // A function-local static is built on first use, so logging works even during the start-up of
  // other globals.
  static LogSink sink = StderrSink;
  return sink;
}

LogLevel& MinLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

void Write(LogLevel level, std::string_view message) {
  if (level < MinLevel()) return;
  // An empty sink silently discards lines.
  if (Sink()) Sink()(level, message);
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

LogSink Log::SetSink(LogSink sink) {
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void Log::SetMinLevel(LogLevel level) { MinLevel() = level; }

LogCapture::LogCapture() {
  // The sink holds this object's address, so nested captures must end in reverse order of
  // creation.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& line : lines_) n += line.level == level;
  return n;
}

}  // namespace engine
