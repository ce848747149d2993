/*
 * Checks the analytics sinks and the paths they write to. Events go in through Send, and the log
 * tests then read the file back, so they test the bytes on disk rather than the sink's own view.
 * Where a time matters, the sink gets a fixed clock as a lambda. The tee test uses in-memory
 * sinks, and the path test changes environment variables of the whole process and puts them back
 * before it ends.
 */
#include "engine/analytics/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/store/paths.h"
#include "store/temp_dir.h"

namespace engine {
namespace {

// Parsing throws on a line that is not a whole JSON object, so this only suits logs with no torn
// line.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

TEST(Analytics, JsonLinesAppendOneObjectPerEvent) {
  TempDir dir;
  // Nothing here creates the logs folder, so the sink has to do it before IsOpen can be true.
  const auto file = dir.path() / "logs" / "save.analytics.jsonl";
  {
    JsonLinesAnalytics sink(file, [] { return int64_t{1700000000}; });
    ASSERT_TRUE(sink.IsOpen());
    sink.Send("progress", {{"level", "2"}, {"status", "start"}});
    // The byte 0xFF never occurs in UTF-8, and the JSON library by default throws when it writes
    // such text. The event must still be logged, with U+FFFD (EF BF BD) in place of the bad byte.
    sink.Send("Tutorial", {{"Step", "bad \xFF byte"}});
  }
  {
    JsonLinesAnalytics reopened(file, [] { return int64_t{1700000060}; });
    reopened.Send("timer", {});
  }
  const auto events = ReadLines(file);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], nlohmann::json::parse(
                           R"({"time":1700000000,"name":"progress","params":{"level":"2","status":"start"}})"));
  EXPECT_EQ(events[1]["params"]["Step"], "bad \xEF\xBF\xBD byte");
  EXPECT_EQ(events[2], nlohmann::json::parse(R"({"time":1700000060,"name":"timer","params":{}})"));
}

TEST(Analytics, ALineTornByACrashDoesNotSwallowTheNextEvent) {
  TempDir dir;
  const auto file = dir.path() / "a.jsonl";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // sink opens the file. The second object stops inside a key and has no newline.
  std::ofstream(file) << R"({"time":1,"name":"timer","params":{}})" "\n" R"({"time":2,"na)";
  JsonLinesAnalytics(file, [] { return int64_t{3}; }).Send("rv_finish", {{"placement", "wheel"}});
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The whole line, the torn one and the new event. Had the event been appended straight after the
  // fragment, there would be two lines and the second would not parse.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["placement"], "wheel");
}

TEST(Analytics, AnUnwritableLogIsReportedOnceAndDropsEvents) {
  TempDir dir;
  const auto blocker = dir.path() / "file";
  std::ofstream(blocker) << "x";
  // Capturing starts before the sink is built, so the single error covers both opening and
  // sending.
  LogCapture log;
  JsonLinesAnalytics sink(blocker / "save.analytics.jsonl");  // parent is a file
  sink.Send("timer", {{"timer", "60"}});
  EXPECT_FALSE(sink.IsOpen());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Analytics, TeeSendsOnceToEverySinkInOrder) {
  RecordingAnalytics first, second;
  TeeAnalytics tee;
  tee.Add(first);
  tee.Add(second);
  tee.Send("progress", {{"level", "1"}});
  tee.Send("rv_finish", {{"placement", "x2"}});
  const std::vector<RecordingAnalytics::Event> expected = {{"progress", {{"level", "1"}}},
                                                           {"rv_finish", {{"placement", "x2"}}}};
  EXPECT_EQ(first.events(), expected);
  EXPECT_EQ(second.events(), expected);
  EXPECT_EQ(first.Count("progress"), 1);
}

TEST(SavePaths, FollowXdgThenHomeAndPutAnalyticsBesideTheSave) {
  struct Case {
    const char* xdg;
    const char* home;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"/data", "/home/p", "/data/firetown"},
      {"", "/home/p", "/home/p/.local/share/firetown"},
      {"relative/dir", "/home/p", "/home/p/.local/share/firetown"},
      {nullptr, "/home/p", "/home/p/.local/share/firetown"},
  };
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate what getenv returned. The old pointers are used later
  // only for their null test, which tells unset from empty.
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  for (const Case& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1); else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(DefaultSaveDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  // Relies on the last case having left XDG_DATA_HOME unset and HOME at /home/p.
  EXPECT_EQ(DefaultSavePath(), std::filesystem::path("/home/p/.local/share/firetown/save.db"));
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");

  EXPECT_EQ(AnalyticsPathFor("/s/save.db"), std::filesystem::path("/s/save.analytics.jsonl"));
  EXPECT_EQ(AnalyticsPathFor("saves/run1.db"), std::filesystem::path("saves/run1.analytics.jsonl"));
}

}  // namespace
}  // namespace engine
