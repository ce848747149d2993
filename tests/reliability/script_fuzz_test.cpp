// The script fuzzer: random scripts over the step grammar (every step kind, good and bad
// values, numbers at and past their bounds, unknown steps, steps after a quit) run against the
// game on the small test scene. Each either runs to the end or stops with a "step N:" error
// naming a step of the script; no other exception and no crash.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "reliability/scale.h"
#include "reliability/script_sandbox.h"

namespace {

using nlohmann::json;

// Draws one entry from a fixed table, each equally likely. Entries just outside the 32-bit range,
// one above the signed 64-bit range and neighbours such as 604800 and 604801 test conversions and
// limits on both sides.
json RandomNumber(std::mt19937& random) {
  const json numbers[] = {0, 1, 2, -1, 0.5, 3.25, 60, 2147483648LL, -2147483649LL, 1e10, -1e18, 1e300,
                          -0.0, 604800, 604801, 36288000, 36288001, 18446744073709551615ULL, 1e-9};
  return numbers[std::uniform_int_distribution<size_t>(0, std::size(numbers) - 1)(random)];
}

json RandomValue(std::mt19937& random, int depth = 0) {
  // Cases 5 and 6 recurse, so they are left out once depth reaches 2: an array may hold an array,
  // but the inner one holds only plain values. Without this cut nesting would have no fixed bound.
  switch (std::uniform_int_distribution<int>(0, depth > 1 ? 4 : 6)(random)) {
    case 0: return RandomNumber(random);
    case 1: return "back";
    case 2: return true;
    case 3: return nullptr;
    case 4: return "UI/BoxWelcome/ButNext";
    // The explicit array call matters: with bare braces, two inner pairs that each begin with a
    // string would become an object.
    case 5: return json::array({RandomValue(random, depth + 1), RandomValue(random, depth + 1)});
    // These are the keys drag and pinch use, so a step can find the fields it expects holding
    // values of the wrong type.
    default: return json{{"from", RandomValue(random, depth + 1)}, {"to", RandomValue(random, depth + 1)},
                         {"seconds", RandomNumber(random)}, {"center", json::array({100, 100})}};
  }
}

// Mostly plausible steps (short waits, real buttons, points on screen) so runs go deep, and
// a share of anything at all.
json RandomStep(std::mt19937& random) {
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
  std::uniform_real_distribution<float> x(0, 720), y(0, 1280);
  // The draw depends on the table's size, so adding a name changes the scripts the seed produces.
  const char* kinds[] = {"frames", "wait", "click", "tap", "drag", "pinch", "key", "pause", "resume",
                         "quit", "restart", "clock", "dump", "expect", "where", "ads", "clipboard",
                         "screenshot", "jump"};
  const std::string kind = kinds[std::uniform_int_distribution<size_t>(0, std::size(kinds) - 1)(random)];
  // This comes before the branches by kind, so even a step that normally takes true can get a
  // nested object or null.
  if (chance(30)) return {{kind, RandomValue(random)}};
  if (kind == "frames") return {{kind, std::uniform_int_distribution<int>(0, 30)(random)}};
  if (kind == "wait") return {{kind, std::uniform_real_distribution<double>(0, 0.5)(random)}};
  if (kind == "click") return {{kind, chance(50) ? "UI/BoxWelcome/ButNext" : "UI/Nothing/Here"}};
  if (kind == "tap") return {{kind, {x(random), y(random)}}};
  if (kind == "drag") return {{kind, {{"from", {x(random), y(random)}}, {"to", {x(random), y(random)}}, {"seconds", 0.2}}}};
  if (kind == "pinch") return {{kind, {{"center", {360, 640}}, {"from", 100}, {"to", 300}, {"seconds", 0.2}}}};
  if (kind == "key") return {{kind, "back"}};
  if (kind == "clock") return {{kind, chance(80) ? json(600) : RandomNumber(random)}};
  if (kind == "dump") return {{kind, "fuzz"}};
  if (kind == "expect") {
    // The analytics paths try an index that is negative, one too large for 64 bits and an empty
    // segment.
    const char* paths[] = {"wallet.totalMoney", "no.such", "analytics.length", "analytics.0", "analytics.-1",
                           "analytics.99999999999999999999", "analytics..", ""};
    return {{kind, {{"path", paths[std::uniform_int_distribution<size_t>(0, std::size(paths) - 1)(random)]},
                    {"at_least", 0}}}};
  }
  if (kind == "where") return {{kind, chance(50) ? "UI/BoxWelcome" : (chance(50) ? "/" : "")}};
  if (kind == "ads")
    return {{kind, {{chance(50) ? "fillRate" : "loadSeconds", RandomNumber(random)}, {"failPattern", "x.x"}}}};
  if (kind == "clipboard") return {{kind, chance(50) ? "" : std::string(5000, 'x')}};
  // Pause, resume, quit, restart, screenshot and jump end here.
  return {{kind, true}};
}

TEST(ScriptFuzzer, EveryScriptRunsOrStopsAtANamedStep) {
  const int scripts = reliability::Count(200, 1000);
  // One generator with a fixed seed feeds all scripts in turn, so the bounded run's 200 are the
  // first 200 of the full run.
  std::mt19937 random(4242);
  int completed = 0, stopped = 0, steps = 0;
  for (int i = 0; i < scripts; ++i) {
    json list = json::array();
    const int count = std::uniform_int_distribution<int>(1, 12)(random);
    for (int s = 0; s < count; ++s) list.push_back(RandomStep(random));
    // Counts steps generated, including those after the step where a script stops.
    steps += count;
    const json script = {{"steps", list}};
    SCOPED_TRACE("script " + std::to_string(i + 1) + ": " + script.dump());
    std::ostringstream out;
    try {
      const reliability::ScriptOutcome outcome = reliability::RunOnTestScene(script, out);
      ASSERT_TRUE(outcome.booted);
      if (outcome.completed) {
        ++completed;
      } else {
        // Steps count from 1 and the outcome's default is 0, so a stop that names no step fails
        // here.
        EXPECT_GE(outcome.step, 1);
        EXPECT_LE(outcome.step, count) << outcome.error;
        ++stopped;
      }
    } catch (const std::exception& e) {
      // The loop goes on after this failure, and the script joins neither total.
      ADD_FAILURE() << "not a step error: " << e.what();
    }
  }
  // The zero is fixed text: a crash would end the process before this line prints.
  reliability::Figures("script fuzzer", std::to_string(scripts) + " scripts (" + std::to_string(steps) +
                                            " steps): " + std::to_string(completed) + " ran to the end, " +
                                            std::to_string(stopped) + " stopped at a named step, 0 crashes");
}

}  // namespace
