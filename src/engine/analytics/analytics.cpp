/*
 * Turns named events into lines of JSON in an append-only log, keeps them in memory, or passes
 * them on to several sinks. The file sink opens its log and mends a torn last line once, at
 * construction; after that each Send builds, writes and flushes one object. A null file handle
 * marks a log that did not open, and Send then returns at once.
 */
#include "engine/analytics/analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {
namespace {

int64_t UnixSecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A crash mid-line leaves a line without its newline; start the next event on a line of its own.
void EndTornLine(std::FILE* file) {
  if (std::fseek(file, -1, SEEK_END) != 0) return;  // empty file
  const int last = std::fgetc(file);
  // C requires a seek between a read and a following write on one stream, so this stays even
  // though append mode ignores the position.
  std::fseek(file, 0, SEEK_END);
  if (last != '\n' && last != EOF) std::fputc('\n', file);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& path, Clock clock)
    : path_(path), clock_(clock ? std::move(clock) : Clock(UnixSecondsNow)) {
  std::error_code error;
  // A failure here leaves file_ null, since the open below is then skipped.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  // "a+" appends every write whatever the position, and lets the torn-line check read.
  if (!error) file_ = std::fopen(path.c_str(), "a+b");
  if (file_ == nullptr) {
    Log::Error("analytics log '" + path.string() + "' cannot be opened; events are dropped");
    return;
  }
  EndTornLine(file_);
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (file_ != nullptr) std::fclose(file_);
}

void JsonLinesAnalytics::Send(std::string_view name, const AnalyticsParams& params) {
  if (file_ == nullptr) return;
  nlohmann::json event = {{"time", clock_()}, {"name", name}, {"params", params}};
  const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
  // Later events are still tried after a failed write; the flag only keeps the log to one error
  // per object.
  if (!written && !reportedWriteError_) {
    Log::Error("analytics log '" + path_.string() + "' cannot be written; events are dropped");
    reportedWriteError_ = true;
  }
}

void RecordingAnalytics::Send(std::string_view name, const AnalyticsParams& params) {
  events_.push_back({std::string(name), params});
}

int RecordingAnalytics::Count(std::string_view name) const {
  int count = 0;
  for (const auto& event : events_) count += event.name == name;
  return count;
}

void TeeAnalytics::Send(std::string_view name, const AnalyticsParams& params) {
  for (Analytics* sink : sinks_) sink->Send(name, params);
}

}  // namespace engine
