// firetown sim: the game headless, driven by a script (docs/scripts.md).
#include <cstdio>
#include <iostream>

#include "app/cli.h"
#include "app/dump.h"
#include "app/launch.h"
#include "app/paths.h"
#include "app/render/font.h"
#include "app/script.h"
#include "app/session.h"

namespace app {
namespace {

// Runs the game without a window: the options become a launch, a script is read or a one-frame
// default used, and a Session booted from that launch is driven by a ScriptRunner. The recorded
// start is applied before the save is removed, rewritten and opened, so those steps must keep
// their order. A failure up to Boot ends the run at once; a failed script step only sets the
// status, so the dump and Quit still follow.
const char* kSimHelp =
    "usage: firetown sim [OPTIONS]\n"
    "\n"
    "Runs the game without a window on a virtual phone screen and a controlled clock.\n"
    "\n"
    "  --content DIR      content folder (default: the project's content)\n"
    "  --save PATH        save file (default: $XDG_DATA_HOME/firetown/save.db)\n"
    "  --fresh            delete the save and its analytics file first (needs --save;\n"
    "                     refuses a file that is not a save of this game)\n"
    "  --seed N           seed of the game's random numbers (default 1)\n"
    "  --clock SECONDS    local wall-clock time at start, seconds since 1970\n"
    "                     (default: the real clock); frames move it forward\n"
    "  --screen WxH       virtual screen in pixels (default 720x1280, portrait)\n"
    "  --safe-area L,T,R,B  safe-area insets in pixels, as a phone's notch and corners\n"
    "                     leave them (default 0,0,0,0)\n"
    "  --script FILE      JSON script of steps to run (default: one frame); a recorded\n"
    "                     session (firetown play --record) brings its own seed, clock,\n"
    "                     screen and save, and needs --fresh\n"
    "  --dump             print the final state as JSON\n"
    "\n"
    "A bad script or a failed expectation prints 'step N: reason' and exits 1; so does a run\n"
    "whose progress could not be written to the save, naming the reason.\n"
    "The script and dump formats are described in docs/scripts.md.\n";

}  // namespace

int RunSim(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(kSimHelp, stdout);
    return 0;
  }
  SetTextFitter(&render::FitWithDefaultFont);
  ScriptedLaunch launch = ReadScriptedLaunch(args);
  // A reference, so a change made to the launch further down also reaches the Session.
  SessionOptions& options = launch.options;
  options.holder = "firetown sim";
  if (auto screen = args.Value("--screen")) std::tie(options.screenWidth, options.screenHeight) = ParseSize(*screen, "--screen");
  auto scriptFile = args.Value("--script");
  bool dump = args.Flag("--dump");
  // Checked once the options have been taken out, so whatever is left is an argument nobody asked
  // for.
  if (!args.Rest().empty()) throw UsageError("unexpected argument " + args.Rest().front());

  nlohmann::json script = {{"steps", nlohmann::json::array({{{"frames", 1}}})}};
  if (scriptFile) {
    // Read ahead of the --fresh removal, so an unreadable script ends the run before that deletes
    // anything.
    auto read = ReadScriptFile(*scriptFile, "sim");
    if (!read) return 1;
    script = std::move(*read);
  }
  std::string error;
  if (!ApplyRecordedStart(script, launch, error)) {
    std::fprintf(stderr, "firetown sim: %s\n", error.c_str());
    return 1;
  }
  if (launch.fresh) RemoveSave(options.save);
  // Has to follow RemoveSave, which would otherwise delete the save just written, and precede the
  // Session that is given the same path.
  if (!WriteRecordedSave(script, options.save, error)) {
    std::fprintf(stderr, "firetown sim: %s\n", error.c_str());
    return 1;
  }

  Session session(options);
  if (!session.Boot()) {
    for (const auto& e : session.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  ScriptRunner runner(session, std::cout);
  int status = 0;
  try {
    runner.Run(script);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "firetown sim: %s\n", e.what());
    status = 1;
  }
  // Taken before Quit, so it shows the state the script ended in, or the state at the step that
  // failed.
  if (dump) std::cout << DumpState(session).dump(2) << "\n";
  session.Quit();
  // Asked only after Quit, so a failure while quitting counts too; it turns even a passing script
  // into exit 1.
  if (!session.saveFailure().empty()) {
    std::fprintf(stderr, "firetown sim: progress could not be saved: %s\n", session.saveFailure().c_str());
    status = 1;
  }
  return status;
}

}  // namespace app
