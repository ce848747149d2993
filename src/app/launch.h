#pragma once
// What `sim` and `screenshot` share: the options of one scripted launch and the script file.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/cli.h"
#include "app/session.h"

namespace app {

struct ScriptedLaunch {
  SessionOptions options;
  bool fresh = false;  // delete the save first; only with an explicit --save
};

// "L,T,R,B" safe-area insets in pixels; throws UsageError when malformed or negative.
void ParseSafeArea(const std::string& text, float (&insets)[4]);

// Reads --content, --save, --fresh, --seed, --clock and --safe-area. Throws UsageError on a bad value, or
// on --fresh without --save (a test run must never wipe the player's own save).
ScriptedLaunch ReadScriptedLaunch(Args& args);

// Reads and parses a script file; on failure prints "firetown COMMAND: reason" to stderr and
// returns nothing.
std::optional<nlohmann::json> ReadScriptFile(const std::string& file, const char* command);

}  // namespace app
