#pragma once
// The analytics sink: the game sends named events with string parameters. Sending never
// fails towards the game: a sink that cannot write logs an error and drops the event.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using AnalyticsParams = std::map<std::string, std::string>;

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Send(std::string_view name, const AnalyticsParams& params) = 0;
};

// Appends one JSON object per line: {"time": <unix seconds>, "name": ..., "params": {...}}.
// Each line is flushed as it is written, so a crash loses at most the line being written.
// Bytes that are not UTF-8 are replaced by U+FFFD rather than dropping the event.
class JsonLinesAnalytics : public Analytics {
 public:
  using Clock = std::function<int64_t()>;  // unix seconds
  // Creates the parent directory and opens the file for appending. A file that cannot be
  // opened logs one error; events are then dropped.
  explicit JsonLinesAnalytics(const std::filesystem::path& path, Clock clock = {});
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  void Send(std::string_view name, const AnalyticsParams& params) override;
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::filesystem::path path_;
  Clock clock_;
  std::FILE* file_ = nullptr;
  bool reportedWriteError_ = false;
};

// Keeps every event in order, for tests and the state dump.
class RecordingAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;
    AnalyticsParams params;
    bool operator==(const Event&) const = default;
  };
  void Send(std::string_view name, const AnalyticsParams& params) override;
  const std::vector<Event>& events() const { return events_; }
  int Count(std::string_view name) const;
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

// Sends each event to every added sink, in the order added, so the game sends once. Does not
// own the sinks; they must outlive it.
class TeeAnalytics : public Analytics {
 public:
  void Add(Analytics& sink) { sinks_.push_back(&sink); }
  void Send(std::string_view name, const AnalyticsParams& params) override;

 private:
  std::vector<Analytics*> sinks_;
};

}  // namespace engine
