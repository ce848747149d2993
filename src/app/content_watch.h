#pragma once
// `firetown play --watch`: the running game follows its content folder. When a file under it
// changes (and stays unchanged for a moment, as an editor's save settles), the edited
// content is checked in a world of its own; sound, the game is built again from it on the
// same save, with the camera where it was; broken, its located problems are shown over the
// game and logged, and the content already running stays. A changed table under tables/ is
// first turned into content by the generator (tools/gen_content.py), whose refusal is shown
// the same way.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace app {

class Session;

struct ContentWatchOptions {
  // The generator run on a table change; empty path: tables are not regenerated (the
  // problem says so).
  std::filesystem::path generator;
  std::filesystem::path python = "python3";
  // The game executable the generator reads `firetown schema` from.
  std::filesystem::path firetown;
  // Seconds between two looks at the folder.
  double pollSeconds = 0.5;
};

class ContentWatch {
 public:
  ContentWatch(Session& session, std::filesystem::path content, ContentWatchOptions options);

  // Called every frame with the seconds since the last call; looks at the folder every
  // pollSeconds. True when the game was built again from changed content.
  bool Tick(double seconds);
  // Looks now: reacts to a change seen at the previous look that has since settled.
  bool Look();

  // The problems of the last edit that was refused (empty once content loads again).
  const std::vector<std::string>& problems() const { return problems_; }
  int reloads() const { return reloads_; }

 private:
  struct Stamp {
    int64_t time = 0;
    uintmax_t size = 0;
    bool operator==(const Stamp& o) const { return time == o.time && size == o.size; }
  };
  using Snapshot = std::map<std::string, Stamp>;

  Snapshot Scan() const;
  bool React(const Snapshot& before, const Snapshot& now);
  bool Regenerate(std::vector<std::string>& problems);
  bool Reload();
  void Refuse(std::vector<std::string> problems);
  void ShowProblems();

  Session& session_;
  std::filesystem::path content_;
  ContentWatchOptions options_;
  Snapshot loaded_;   // the folder as the running content was built from
  Snapshot pending_;  // a change seen, waiting to settle
  bool changed_ = false;
  double sinceLook_ = 0;
  std::vector<std::string> problems_;
  int reloads_ = 0;
};

// The generator beside the project's content (tools/gen_content.py), when it is there.
std::filesystem::path DefaultGenerator();

}  // namespace app
