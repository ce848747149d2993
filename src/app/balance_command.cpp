// firetown balance: the headless balance player (docs/balance.md).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <unistd.h>

#include "app/balance.h"
#include "app/cli.h"
#include "app/paths.h"
#include "app/progress.h"
#include "app/session.h"
#include "engine/log.h"
#include "engine/store/save_code.h"
#include "engine/store/sqlite_store.h"

namespace app {
namespace {

// Turns the command line into one headless balance run, or two for a comparison, and into the
// reports and exit status that come of them. Options are read and checked first, and the play
// settings gather in one BalanceOptions that the player gets. A comparison then goes its own way
// and returns early, leaving each run's save to PlayBalanceContent. A single run makes a scratch
// save, fills it from a saved state if one was given, boots a session on it, plays, reports and
// removes the folder. The order matters: the save must be filled before the session boots and
// removed only after the session is gone.
const char* kBalanceHelp =
    "usage: firetown balance [OPTIONS]\n"
    "\n"
    "Plays a content from a fresh save, headless, the way a player would: it claims quests,\n"
    "collects cash, sets the next building on fire and calls its trucks, buys the upgrade\n"
    "that pays back soonest, places and upgrades managers, opens boxes and spins the wheel,\n"
    "and closes interstitials; it taps only buttons on screen and pans to reach labels.\n"
    "It prints the minutes each city took.\n"
    "\n"
    "  --content DIR      content folder (default: the project's content)\n"
    "  --player NAME      which kind of player (default payback): payback buys what pays\n"
    "                     back soonest, a fire included; quests follows the quest list and\n"
    "                     burns the next building as soon as it can pay (saving for it, it\n"
    "                     buys only what brings the fire sooner); boxes plays as payback and\n"
    "                     opens a box whenever it can pay for one\n"
    "  --ads none|some|all  which watch-ad offers it takes (default none): some watches\n"
    "                     the x2 income and a bank truck at most every 5 minutes\n"
    "  --seed N           seed of the game's random numbers (default 1)\n"
    "  --cities N         stop once the first N cities are finished (default: all)\n"
    "  --minutes M        give up after M minutes of play (default 600)\n"
    "  --csv FILE         write time, money, income per minute, city, quests, ads as CSV\n"
    "  --svg FILE         write the plot: money and income per minute, a band per city\n"
    "  --json             print {\"cities\": [...], \"total_minutes\", \"ads_watched\", ...} instead\n"
    "                     (each city with its minutes and its longest and total idle seconds)\n"
    "  --script-out FILE  write every step it took as a script `firetown sim` replays\n"
    "  --states-out DIR   write the save as each city after the first begins, DIR/cityN.json\n"
    "  --from FILE        start from such a saved state instead of a fresh save (the cities\n"
    "                     finished in it are not played again)\n"
    "  --compare DIR      play the content DIR beside --content (the project's by default)\n"
    "                     with the same player, ads and seed: minutes per city for both and\n"
    "                     the difference; --svg draws both in one plot, --json prints both\n"
    "  --verbose          print the game's debug log too, and a line for every quest claimed\n"
    "\n"
    "On a terminal a progress line shows the city and the minutes played so far.\n"
    "Exits 1 when a city asked for was not finished.\n";

// Reports failure by returning false, so the caller can still write its other files and only the
// exit status changes. The one test after the write covers a failed open too, since a stream that
// did not open stays failed.
bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) std::fprintf(stderr, "firetown balance: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

// Returns 0 on success and 1 when a content does not boot, the play throws, a city asked for stays
// unfinished or a report cannot be written. A state file that does not parse or decode gives 2.
// Wrong usage leaves as a UsageError for the caller to handle.
int RunBalance(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(kBalanceHelp, stdout);
    return 0;
  }
  SessionOptions options;
  options.content = args.Value("--content").value_or(DefaultContentDir().string());
  // The range matches uint32_t exactly, so the cast cannot change an accepted seed.
  options.seed = static_cast<uint32_t>(args.Int("--seed", 0, 4294967295LL).value_or(1));
  // The session's clock is set by hand from a fixed start, so game time does not depend on the
  // hour the command is run.
  options.manualClock = true;
  options.clockStart = 1700000000;
  BalanceOptions balance;
  try {
    balance.ads = ParseAdStrategy(args.Value("--ads").value_or("none"));
    balance.player = ParsePlayerKind(args.Value("--player").value_or("payback"));
  } catch (const std::invalid_argument& e) {
    // The parsers report an unknown name as std::invalid_argument; it is rethrown as a usage error
    // so that it is handled like other bad arguments.
    throw UsageError(e.what());
  }
  // The option counts cities from 1 while lastCity is an index from 0: --cities 3 gives 2. Without
  // the option lastCity stays -1, which means every city.
  if (auto n = args.Int("--cities", 1, 1000)) balance.lastCity = static_cast<int>(*n) - 1;
  if (auto m = args.Int("--minutes", 1, 100000)) balance.maxMinutes = static_cast<double>(*m);
  auto csv = args.Value("--csv");
  auto svg = args.Value("--svg");
  auto scriptOut = args.Value("--script-out");
  auto statesOut = args.Value("--states-out");
  auto fromFile = args.Value("--from");
  const bool json = args.Flag("--json");
  auto compare = args.Value("--compare");
  if (args.Flag("--verbose")) balance.logClaims = true;
  else engine::Log::SetMinLevel(engine::LogLevel::Warning);
  // This check needs every option to have been read already, as whatever is left over counts as
  // unexpected. A new option must be read above it.
  if (!args.Rest().empty()) throw UsageError("unexpected argument " + args.Rest().front());
  balance.recordSteps = scriptOut.has_value();
  if (auto dir = statesOut) {
    std::filesystem::create_directories(*dir);
    balance.statesOut = *dir;
  }
  // Stays empty without --from; later steps test it to choose between a fresh save and a saved
  // state.
  std::optional<BalanceState> from;
  if (auto file = fromFile) {
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw UsageError("cannot read " + *file);
    try {
      from = ParseBalanceState(nlohmann::json::parse(in));
      engine::DecodeSaveCode(from->code);  // a damaged code is refused before anything runs
    } catch (const std::exception& e) {
      std::fprintf(stderr, "firetown balance: %s: %s\n", file->c_str(), e.what());
      return 2;
    }
  }

  ProgressLine progress("firetown balance");
  // Sets the progress callback anew, with a prefix that tells which run is playing. The prefix is
  // copied into the callback because the argument is gone once follow returns, while the progress
  // line is held by reference and must outlive the play. City index 0 of 5 at 754 seconds shows as
  // "city 1 of 5, 12.6 min of play".
  auto follow = [&](const std::string& who) {
    balance.progress = [&progress, who](double seconds, int city, int cities) {
      char text[160];
      std::snprintf(text, sizeof text, "%scity %d of %d, %.1f min of play", who.c_str(), city + 1, cities, seconds / 60);
      progress.Show(text);
    };
  };
  if (compare) {
    // These options belong to a single run: one starting state, one script, one set of states, one
    // CSV.
    if (from || scriptOut || statesOut || csv)
      throw UsageError("--compare goes with --content, --player, --ads, --seed, --cities, --minutes, --svg and --json");
    std::error_code ec;
    if (!std::filesystem::is_directory(*compare, ec)) throw UsageError("--compare: no content folder " + *compare);
    BalanceRun runs[2] = {{options.content.string(), options.content, {}}, {*compare, *compare, {}}};
    // Log lines go to stderr, so stdout carries only the table or the JSON.
    ClearingStream log(std::cerr, progress);
    // The contents play one after the other. Options are passed by value, so both runs start from
    // the same seed and clock. If either does not boot, the command ends without a comparison.
    for (int i = 0; i < 2; ++i) {
      follow(runs[i].label + ": ");
      log << "playing " << runs[i].content.string() << std::endl;
      std::string error;
      if (!PlayBalanceContent(options, runs[i].content, balance, json ? nullptr : &log, runs[i].result, error)) {
        progress.Done();
        std::fprintf(stderr, "firetown balance: %s: %s\n", runs[i].content.c_str(), error.c_str());
        return 1;
      }
    }
    progress.Done();
    const std::string how = "--player " + std::string(PlayerKindName(balance.player)) + " --ads " + AdStrategyName(balance.ads) +
                            ", seed " + std::to_string(options.seed);
    if (json) {
      nlohmann::json summary = BalanceCompareJson(runs[0], runs[1]);
      summary["player"] = PlayerKindName(balance.player);
      summary["ads"] = AdStrategyName(balance.ads);
      summary["seed"] = options.seed;
      std::cout << summary.dump() << "\n";
    } else {
      std::cout << BalanceCompareTable(runs[0], runs[1]) << "(" << how << ")\n";
    }
    // Both runs must finish for a 0, yet the table and the plot are produced for unfinished runs
    // too.
    int status = runs[0].result.finished && runs[1].result.finished ? 0 : 1;
    if (svg && !WriteFile(*svg, BalanceCompareSvg(runs[0], runs[1], "Firetown balance side by side: " + how))) status = 1;
    return status;
  }

  // A save of its own, fresh, removed afterwards: the player's save is never touched.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("firetown-balance-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run could have this name; its save
  // would make the start anything but fresh.
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  options.save = scratch / "save.db";
  if (from) {
    // The clock goes on from the moment the state was taken, so the save's own times
    // (the leave time, the x2 income's end) mean what they meant then.
    engine::SqliteStore::Open(options.save)->ReplaceAll(engine::DecodeSaveCode(from->code));
    // Fractions of a second are dropped: a state taken at 754.9 seconds starts the clock at
    // 1700000754.
    options.clockStart += static_cast<int64_t>(from->seconds);
  }

  int status = 0;
  {
    // The enclosing block ends the session's life before the folder with its save is removed.
    Session session(options);
    if (!session.Boot()) {
      for (const auto& e : session.errors()) std::fprintf(stderr, "%s\n", e.c_str());
      // This early return skips the removal at the end of the function, so it cleans up itself.
      std::filesystem::remove_all(scratch);
      return 1;
    }
    // With --json the log moves to stderr, keeping stdout parseable as a single JSON document.
    ClearingStream log(json ? std::cerr : std::cout, progress);
    follow("");
    BalanceResult result;
    try {
      // If this throws, result keeps its defaults: no cities and not finished. The code below
      // still runs, so the session quits and the reports are written from that empty result.
      result = PlayBalance(session, balance, &log);
    } catch (const std::exception& e) {
      progress.Done();
      std::fprintf(stderr, "firetown balance: the player stopped: %s\n", e.what());
      status = 1;
    }
    progress.Done();
    session.Quit();
    if (json) {
      nlohmann::json summary = BalanceJson(result);
      summary["player"] = PlayerKindName(balance.player);
      summary["ads"] = AdStrategyName(balance.ads);
      summary["seed"] = options.seed;
      std::cout << summary.dump() << "\n";
    } else {
      for (const BalanceCity& c : result.cities) {
        // This case has to come first, because minutes() gives -1 both for a city finished in the
        // saved state and for one left unfinished.
        if (c.before)
          std::printf("%-24s finished in the saved state\n", c.name.c_str());
        else if (c.minutes() < 0)
          std::printf("%-24s not finished\n", c.name.c_str());
        else if (c.lowestManagerGain < 0)
          std::printf("%-24s %.1f min, idle %.0f s at most\n", c.name.c_str(), c.minutes(), c.longestIdleSeconds);
        else
          std::printf("%-24s %.1f min, idle %.0f s at most, a first manager raised a building's income x%.1f at least\n",
                      c.name.c_str(), c.minutes(), c.longestIdleSeconds, c.lowestManagerGain);
      }
      std::printf("%-24s %.1f min, %d ads watched (--player %s --ads %s)\n", "whole game", result.totalSeconds / 60,
                  result.adsWatched, PlayerKindName(balance.player), AdStrategyName(balance.ads));
    }
    if (!result.finished) {
      std::fprintf(stderr, "firetown balance: not finished: %s\n", result.stopReason.c_str());
      status = 1;
    }
    // Each file is tried on its own, even after an unfinished run or a failed write. Status only
    // ever moves from 0 to 1 here, so a later success cannot hide an earlier failure.
    if (csv && !WriteFile(*csv, BalanceCsv(result))) status = 1;
    if (svg && !WriteFile(*svg, BalanceSvg(result, "Firetown balance: --player " + std::string(PlayerKindName(balance.player)) +
                                                          " --ads " + AdStrategyName(balance.ads) +
                                                          ", seed " + std::to_string(options.seed))))
      status = 1;
    // The steps are there because recordSteps was switched on by this same option before the play.
    if (scriptOut) {
      nlohmann::json script = {{"about", {"Written by firetown balance --player " + std::string(PlayerKindName(balance.player)) +
                                          " --ads " + AdStrategyName(balance.ads) +
                                          " --seed " + std::to_string(options.seed) + "."}},
                               {"steps", result.steps}};
      if (!WriteFile(*scriptOut, script.dump(1) + "\n")) status = 1;
    }
  }
  std::filesystem::remove_all(scratch);
  return status;
}

}  // namespace app
