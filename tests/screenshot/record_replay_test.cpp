// A window session recorded (`--record`) and replayed headless by `firetown sim`: the real
// window, under a private Xvfb, is driven by a script of input events (clicks through the
// window's mouse, a drag, a pinch, the back key, a pause) on a save that already holds a
// game; the recording brings the seed, the clock, the screen and that save along, and the
// replay on a fresh save ends in the same state dump.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status = -1;
  std::string out;
};

CommandRun Command(const std::string& command, const fs::path& dir) {
  const fs::path out = dir / "out.txt";
  const int status = std::system((command + " >" + out.string() + " 2>" + (dir / "err.txt").string()).c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  std::ifstream errIn(dir / "err.txt");
  std::stringstream err;
  err << errIn.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str() + err.str()};
}

nlohmann::json LastJson(const std::string& out) {
  // The dump is the one multi-line JSON object the command prints; logs come before it.
  const size_t at = out.find("\n{\n");
  const size_t start = out.rfind("{\n", 0) == 0 ? 0 : (at == std::string::npos ? std::string::npos : at + 1);
  if (start == std::string::npos) return nullptr;
  const size_t end = out.find("\n}\n", start);
  if (end == std::string::npos) return nullptr;
  return nlohmann::json::parse(out.substr(start, end + 2 - start), nullptr, false);
}

TEST(RecordReplay, AWindowSessionReplaysHeadlessToTheSameDump) {
  Xvfb xvfb;
  ASSERT_TRUE(xvfb.ok()) << "Xvfb did not start; scripts/deps.sh test installs it";
  const fs::path dir = fs::temp_directory_path() / ("firetown-record-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string bin = FIRETOWN_BINARY;
  const std::string content = std::string(" --content ") + FIRETOWN_SOURCE_DIR + "/content";

  // A game already under way: the player's save the window session starts from.
  std::ofstream(dir / "before.json") << R"({"steps": [{"frames": 5},
      {"click": "Canvas/Tutorial/Box01Welcome/Bubble/ButNext"}, {"wait": 0.5}]})";
  CommandRun run = Command(bin + " sim" + content + " --save " + (dir / "player.db").string() +
                        " --fresh --seed 3 --clock 1700000000 --script " + (dir / "before.json").string(),
                    dir);
  ASSERT_EQ(run.status, 0) << run.out;

  // The window session: every kind of input a player gives, on the real window.
  std::ofstream(dir / "input.json") << R"({"steps": [{"frames": 5},
      {"click": "Canvas/Labels/City0/Label0/ButFire"}, {"wait": 0.5},
      {"drag": {"from": [300, 600], "to": [220, 520], "seconds": 0.2}},
      {"pinch": {"center": [360, 640], "from": 200, "to": 320, "seconds": 0.2}},
      {"key": "back"},
      {"pause": true}, {"frames": 3}, {"resume": true},
      {"tap": [360, 700]}, {"wait": 0.5}]})";
  const fs::path recording = dir / "session.json";
  run = Command(bin + " screenshot" + content + " --save " + (dir / "player.db").string() +
                    " --mute --seed 5 --script " + (dir / "input.json").string() + " --out " +
                    (dir / "last.png").string() + " --record " + recording.string() + " --dump",
                dir);
  ASSERT_EQ(run.status, 0) << run.out;
  const nlohmann::json window = LastJson(run.out);
  ASSERT_TRUE(window.is_object()) << run.out;

  std::ifstream in(recording);
  const nlohmann::json script = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(script.is_object());
  EXPECT_EQ(script["start"]["seed"], 5);
  EXPECT_TRUE(script["start"]["save"].is_string());  // the player's save, as a save code
  const std::string steps = script["steps"].dump();
  for (const char* kind : {"\"touch\":\"begin\"", "\"finger\":1", "\"key\":\"back\"", "\"pause\":true", "\"resume\":true"})
    EXPECT_NE(steps.find(kind), std::string::npos) << kind;

  // Replayed on the player's own save it would not match, nor leave that save alone.
  run = Command(bin + " sim" + content + " --save " + (dir / "player.db").string() + " --script " + recording.string(),
                dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("replay it on a fresh save of its own"), std::string::npos) << run.out;

  run = Command(bin + " sim" + content + " --save " + (dir / "replay.db").string() + " --fresh --script " +
                    recording.string() + " --dump",
                dir);
  ASSERT_EQ(run.status, 0) << run.out;
  const nlohmann::json replay = LastJson(run.out);
  ASSERT_TRUE(replay.is_object()) << run.out;
  EXPECT_GT(window["time"]["frame"].get<int>(), 60);
  EXPECT_EQ(window["tutorialStep"], replay["tutorialStep"]);
  EXPECT_EQ(window["camera"], replay["camera"]);
  EXPECT_EQ(window["store"], replay["store"]);
  EXPECT_EQ(window, replay);  // and everything else

  fs::remove_all(dir);
}

}  // namespace
