// firetown play: the game on the default content and the player's save, in real time.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/cli.h"
#include "app/dump.h"
#include "app/paths.h"
#include "app/session.h"

namespace app {
namespace {

const char* kPlayHelp =
    "usage: firetown play [OPTIONS]\n"
    "\n"
    "Plays the game in real time on your save. Quitting (Ctrl-C) saves.\n"
    "\n"
    "  --content DIR   content folder (default: the project's content)\n"
    "  --save PATH     save file (default: $XDG_DATA_HOME/firetown/save.db)\n";

std::atomic<bool> gQuit{false};
void OnSignal(int) { gQuit = true; }

}  // namespace

int RunPlay(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(kPlayHelp, stdout);
    return 0;
  }
  SessionOptions options;
  options.content = args.Value("--content").value_or(DefaultContentDir().string());
  auto save = args.Value("--save");
  options.save = save ? std::filesystem::path(*save) : DefaultSave();
  if (!args.Rest().empty()) throw UsageError("unexpected argument " + args.Rest().front());

  Session session(options);
  if (!session.Boot()) {
    for (const auto& e : session.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("Firetown is running on %s (Ctrl-C saves and quits).\n", options.save.string().c_str());

  using clock = std::chrono::steady_clock;
  const auto frame = std::chrono::microseconds(16667);
  auto next = clock::now();
  int64_t lastReport = -1;
  while (!gQuit && session.running() && !session.world().quitRequested()) {
    session.Frame(1.0f / 60.0f);
    int64_t second = static_cast<int64_t>(session.seconds());
    if (second % 10 == 0 && second != lastReport) {
      lastReport = second;
      auto state = DumpState(session);
      if (state.contains("wallet"))
        std::printf("money %s  gold %s  diamonds %s\n", state["wallet"]["totalMoney"].get<std::string>().c_str(),
                    state["wallet"]["totalGold"].get<std::string>().c_str(),
                    state["wallet"]["totalDiamond"].get<std::string>().c_str());
      std::fflush(stdout);
    }
    next += frame;
    std::this_thread::sleep_until(next);
  }
  session.Quit();
  std::puts("Saved. Bye.");
  return 0;
}

}  // namespace app
