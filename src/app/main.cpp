// The firetown executable: one binary, several commands (play, sim, save, validate, screenshot,
// sounds, bench, schema).
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/cli.h"

namespace {

// The version is joined in by literal concatenation, so FIRETOWN_VERSION must be defined as a
// quoted string.
const char* kUsage =
    "Firetown " FIRETOWN_VERSION " - an idle fire-service tycoon game.\n"
    "\n"
    "usage: firetown [COMMAND] [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  play       play the game in a window on the default content and your save (the default)\n"
    "  sim        run the game headless from a script and print its state as JSON\n"
    "  save       list and edit the saved state of a save file\n"
    "  validate   check a content folder and print every problem found\n"
    "  screenshot run a script in a real window and write the last frame as a PNG\n"
    "  sounds     render every sound and a minute of each city to WAV and measure the mix\n"
    "  bench      measure the frame budget on fixed situations of the game\n"
    "  balance    play the whole game headless and report the minutes per city\n"
    "  schema     print every component's reflected fields and calls as JSON\n"
    "\n"
    "Run 'firetown COMMAND --help' for the options of a command.\n"
    "Saves live in $XDG_DATA_HOME/firetown/ (default ~/.local/share/firetown/).\n";

}  // namespace

// Picks the command, passes it the remaining arguments and turns exceptions into exit codes: 2 for
// wrong usage, 1 for other failures. Otherwise the command's own return value is the exit code.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string command = "play";
  // A first argument without a leading dash is the command and is removed, so "sim --seed 3" gives
  // RunSim just "--seed 3". With a leading dash the command stays play and gets all the arguments,
  // except for the help and version switches below.
  if (!args.empty() && args[0].rfind("-", 0) != 0) {
    command = args[0];
    args.erase(args.begin());
  } else if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  } else if (!args.empty() && args[0] == "--version") {
    std::puts("firetown " FIRETOWN_VERSION);
    return 0;
  }
  try {
    if (command == "play") return app::RunPlay(app::Args(args));
    if (command == "sim") return app::RunSim(app::Args(args));
    if (command == "save") return app::RunSave(app::Args(args));
    if (command == "validate") return app::RunValidate(app::Args(args));
    if (command == "screenshot") return app::RunScreenshot(app::Args(args));
    if (command == "sounds") return app::RunSounds(app::Args(args));
    if (command == "bench") return app::RunBench(app::Args(args));
    if (command == "balance") return app::RunBalance(app::Args(args));
    if (command == "schema") return app::RunSchema(app::Args(args));
    if (command == "help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // The usage goes to stderr here, unlike for the help command, so that standard output stays
    // empty on an error.
    std::fprintf(stderr, "firetown: unknown command '%s'\n\n%s", command.c_str(), kUsage);
    return 2;
  } catch (const app::UsageError& e) {
    // This handler must stand before the one for std::exception, from which UsageError derives; in
    // the other order wrong usage would exit with 1 and without the hint.
    std::fprintf(stderr, "firetown %s: %s (see 'firetown %s --help')\n", command.c_str(), e.what(), command.c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "firetown %s: %s\n", command.c_str(), e.what());
    return 1;
  }
}
