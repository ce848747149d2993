#pragma once
// The balance player: plays a content from a fresh save the way a player would, so a designer
// can see how long each city takes. It reads the game's state, but acts only through taps on
// buttons that are on screen and not covered (the script runner's clicks, like a finger),
// pans the camera to reach a building's label, and closes the ads that take the screen.
// Every action it takes is a script step, so a run can be written out as a script that
// `firetown sim` replays.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/session.h"

namespace app {

enum class AdStrategy {
  None,  // never watches a rewarded video (interstitials are closed as they come)
  Some,  // the timed x2 income whenever it is off, and the bank truck at most every 5 minutes
  All,   // every watch-ad offer as soon as it is worth something
};
const char* AdStrategyName(AdStrategy strategy);
// Throws std::invalid_argument for a name that is none of them.
AdStrategy ParseAdStrategy(const std::string& name);

// Kinds of players, for pacing that holds for each of them.
enum class PlayerKind {
  Payback,  // buys what pays back soonest, a fire included (so it may put a fire off)
  Quests,   // follows the quest list: the next building burns as soon as it can be paid for
  Boxes,    // plays as Payback and opens a box whenever it can pay for one
};
const char* PlayerKindName(PlayerKind kind);
// Throws std::invalid_argument for a name that is none of them.
PlayerKind ParsePlayerKind(const std::string& name);

struct BalanceOptions {
  AdStrategy ads = AdStrategy::None;
  PlayerKind player = PlayerKind::Payback;
  double maxMinutes = 600;      // game time after which the run gives up
  int lastCity = -1;            // stop once this city is finished (-1: every city)
  double sampleSeconds = 10;    // CSV row period
  bool recordSteps = false;     // keep every step for a script
  bool logClaims = false;       // a progress line for every quest claimed
  // When given, the save as each city after the first begins, written to this folder as
  // city<N>.json (a save code and the minute of play), so a run can start there (--from).
  std::string statesOut;
  // Told every sample (game seconds played, the city shown, the cities in the content): the
  // command's progress line.
  std::function<void(double seconds, int city, int cities)> progress;
  // Run around every frame the player plays (a bench times them); may be empty.
  std::function<void()> beforeFrame;
  std::function<void()> afterFrame;
};

// A save taken as a city began: where a bounded run starts from.
struct BalanceState {
  int city = 0;
  double seconds = 0;  // of play when it was taken
  std::string code;    // the whole save as a save code
};
nlohmann::json BalanceStateJson(const BalanceState& state);
// Throws std::runtime_error when the file is not such a state.
BalanceState ParseBalanceState(const nlohmann::json& json);

struct BalanceSample {
  double seconds = 0;
  std::string money;            // the wallet, a money string
  std::string incomePerMinute;  // as the game computes it
  int city = 0;
  int questsClaimed = 0;        // over all cities
  int adsWatched = 0;           // rewarded videos watched to the end
};

struct BalanceCity {
  int index = 0;
  std::string name;
  double startSeconds = 0;
  double endSeconds = -1;  // when its last quest was claimed; -1 while unfinished
  bool before = false;     // already finished in the save the run started from
  // The smallest factor by which a manager placed on a building without one raised its
  // income per second in this city (-1: no such placement).
  double lowestManagerGain = -1;
  // Stretches with nothing useful done (no purchase, fire, call, claim, placement, box, spin
  // or ad): the longest, and all those over kIdleGraceSeconds added up, in seconds.
  double longestIdleSeconds = 0;
  double idleSeconds = 0;
  double minutes() const { return endSeconds < 0 || before ? -1 : (endSeconds - startSeconds) / 60.0; }
};

// A pause between useful actions shorter than this is play, not idling (a truck on its way,
// a cycle filling).
inline constexpr double kIdleGraceSeconds = 10;

struct BalanceResult {
  std::vector<BalanceSample> samples;
  std::vector<BalanceCity> cities;  // every city of the content, in play order
  bool finished = false;            // every city asked for was finished
  std::string stopReason;           // why an unfinished run stopped
  int adsWatched = 0;
  int unreachablePresses = 0;       // labels the camera could not bring to a free spot
  double totalSeconds = 0;
  nlohmann::json steps = nlohmann::json::array();  // with recordSteps
};

// Plays on a booted session (normally a fresh save) until the cities asked for are finished
// or the time runs out. Progress lines go to `log` when given.
BalanceResult PlayBalance(Session& session, const BalanceOptions& options, std::ostream* log);

// The report formats of `firetown balance`.
std::string BalanceCsv(const BalanceResult& result);
std::string BalanceSvg(const BalanceResult& result, const std::string& title);
nlohmann::json BalanceJson(const BalanceResult& result);

// `firetown balance --compare`: two contents played with the same player, ads and seed.
struct BalanceRun {
  std::string label;  // how the report names it: the folder's name
  std::filesystem::path content;
  BalanceResult result;
};
// Plays `content` on a fresh scratch save (removed afterwards) from `options`' seed and clock.
// False with `error` set when it does not boot.
bool PlayBalanceContent(SessionOptions options, const std::filesystem::path& content, const BalanceOptions& balance,
                        std::ostream* log, BalanceResult& result, std::string& error);
// The side-by-side table: minutes per city for both and the difference.
std::string BalanceCompareTable(const BalanceRun& a, const BalanceRun& b);
nlohmann::json BalanceCompareJson(const BalanceRun& a, const BalanceRun& b);
// Both runs in one plot: money over time, a solid and a dashed line, each city's end marked.
std::string BalanceCompareSvg(const BalanceRun& a, const BalanceRun& b, const std::string& title);

}  // namespace app
