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

// A recorded session's script starts from its own launch ("start": seed, clock, screen,
// safe area, and the save as a save code): its values replace the launch's. It must run on a
// fresh save of its own (--save PATH --fresh), which is then written from the code. Returns
// false with `error` set when the start is malformed or the save is not fresh; true, and
// nothing changed, for a script without a start.
bool ApplyRecordedStart(const nlohmann::json& script, ScriptedLaunch& launch, std::string& error);
// After the save was removed (--fresh): writes the recorded save, if any. False with `error`.
bool WriteRecordedSave(const nlohmann::json& script, const std::filesystem::path& save, std::string& error);
// The save file as a save code, for a recording's start; empty when there is no save or it
// cannot be read (then `warning` says why).
std::string SaveCodeOf(const std::filesystem::path& save, std::string& warning);

// Reads and parses a script file; on failure prints "firetown COMMAND: reason" to stderr and
// returns nothing.
std::optional<nlohmann::json> ReadScriptFile(const std::string& file, const char* command);

}  // namespace app
