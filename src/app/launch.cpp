/*
 * Prepares a scripted launch: it reads the command line, lets a recorded script's start replace
 * those values, and moves saves in and out of save codes. ReadScriptedLaunch and ReadScriptFile
 * supply the two inputs that ApplyRecordedStart combines. WriteRecordedSave comes after that check
 * and after the old save is removed, while SaveCodeOf does the reverse when a recording begins.
 * Bad command-line values throw UsageError; the script and save functions report failure through
 * their results and messages.
 */
#include "app/launch.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/paths.h"
#include "engine/content/json_text.h"
#include "engine/store/save_code.h"
#ifndef __EMSCRIPTEN__
#include "engine/store/sqlite_store.h"
#endif

namespace app {

void ParseSafeArea(const std::string& text, float (&insets)[4]) {
  float v[4];
  char end = 0;
  // The extra %c catches trailing text: "0,47,0,34" converts 4 items, "0,47,0,34px" converts 5 and
  // "0,47,0" only 3, so exactly 4 means a complete match.
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &end) != 4)
    throw UsageError("--safe-area must be L,T,R,B in pixels, such as 0,47,0,34");
  for (float f : v)
    if (!(f >= 0 && f <= 10000)) throw UsageError("--safe-area insets must be between 0 and 10000 pixels");
  // Copied only after all four have passed, so a throw leaves the caller's insets as they were.
  for (int i = 0; i < 4; ++i) insets[i] = v[i];
}

ScriptedLaunch ReadScriptedLaunch(Args& args) {
  ScriptedLaunch launch;
  SessionOptions& options = launch.options;
  options.content = args.Value("--content").value_or(DefaultContentDir().string());
  // Kept as an optional because the --fresh check below must tell a given path from the default
  // one.
  auto save = args.Value("--save");
  options.save = save ? std::filesystem::path(*save) : DefaultSave();
  launch.fresh = args.Flag("--fresh");
  // The upper limit is the largest 32-bit unsigned value, so the cast loses nothing.
  options.seed = static_cast<uint32_t>(args.Int("--seed", 0, 4294967295LL).value_or(1));
  // Tests whether the option was given, not its value, so --clock 0 also switches to the manual
  // clock.
  if (auto clock = args.Int("--clock", 0, 253402300799LL)) {
    options.manualClock = true;
    options.clockStart = *clock;
  }
  if (auto safe = args.Value("--safe-area")) ParseSafeArea(*safe, options.safeArea);
  if (launch.fresh && !save) throw UsageError("--fresh deletes the save, so it needs an explicit --save PATH");
  return launch;
}

bool ApplyRecordedStart(const nlohmann::json& script, ScriptedLaunch& launch, std::string& error) {
  if (!script.is_object() || !script.contains("start")) return true;
  const nlohmann::json& start = script["start"];
  // A missing key passes and leaves `out` alone. A value such as 3.0 is refused because it is not
  // stored as an integer, and an unsigned number too big for int64_t turns negative and falls
  // below the lowest limit of 0.
  auto whole = [&](const char* key, int64_t lowest, int64_t highest, int64_t& out) {
    if (!start.contains(key)) return true;
    const nlohmann::json& v = start[key];
    if (!v.is_number_integer() || v.get<int64_t>() < lowest || v.get<int64_t>() > highest) {
      error = std::string("\"start\".") + key + " must be a whole number from " + std::to_string(lowest) + " to " +
              std::to_string(highest);
      return false;
    }
    out = v.get<int64_t>();
    return true;
  };
  if (!start.is_object()) {
    error = "\"start\" must be an object (seed, clock, screen, safeArea, save)";
    return false;
  }
  SessionOptions& options = launch.options;
  // Seeded from the launch, so a key the script lacks keeps its command-line value. Fields are
  // stored as they pass, so after a false return `launch` may hold part of the recorded start.
  int64_t seed = options.seed, clock = options.clockStart;
  if (!whole("seed", 0, 4294967295LL, seed) || !whole("clock", 0, 253402300799LL, clock)) return false;
  options.seed = static_cast<uint32_t>(seed);
  if (start.contains("clock")) {
    options.manualClock = true;
    options.clockStart = clock;
  }
  if (start.contains("screen")) {
    const nlohmann::json& s = start["screen"];
    // The type tests come first and stop the chain, so the size limits are only compared with
    // whole numbers.
    if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() || s[0] < 1 ||
        s[1] < 1 || s[0] > 16384 || s[1] > 16384) {
      error = "\"start\".screen must be [WIDTH, HEIGHT] in pixels";
      return false;
    }
    options.screenWidth = s[0].get<int>();
    options.screenHeight = s[1].get<int>();
  }
  if (start.contains("safeArea")) {
    const nlohmann::json& s = start["safeArea"];
    bool ok = s.is_array() && s.size() == 4;
    // The loop ends at the first bad entry, and each entry is known to be a number before
    // get<double>, which would throw on a string.
    for (size_t i = 0; ok && i < 4; ++i) ok = s[i].is_number() && s[i].get<double>() >= 0 && s[i].get<double>() <= 10000;
    if (!ok) {
      error = "\"start\".safeArea must be [L, T, R, B] in pixels";
      return false;
    }
    for (int i = 0; i < 4; ++i) options.safeArea[i] = s[i].get<float>();
  }
  // Only the type is checked here; whether the code can be decoded shows in WriteRecordedSave.
  if (start.contains("save") && !start["save"].is_string()) {
    error = "\"start\".save must be a save code";
    return false;
  }
  // Replayed on the player's own save it would neither match nor leave that save alone.
  if (!launch.fresh) {
    error = "this script is a recorded session: replay it on a fresh save of its own (--save PATH --fresh)";
    return false;
  }
  return true;
}

bool WriteRecordedSave(const nlohmann::json& script, const std::filesystem::path& save, std::string& error) {
  if (!script.is_object() || !script.contains("start") || !script["start"].contains("save")) return true;
#ifdef __EMSCRIPTEN__
  (void)save;
  error = "recorded saves are replayed natively";
  return false;
#else
  try {
    // Decoded before the store is opened, so a bad code fails without touching the save file.
    engine::SaveEntries entries = engine::DecodeSaveCode(script["start"]["save"].get<std::string>());
    auto store = engine::SqliteStore::Open(save);
    if (!store->ReplaceAll(entries)) {
      error = "cannot write the recorded save into " + save.string();
      return false;
    }
  } catch (const std::exception& e) {
    error = std::string("the recorded save: ") + e.what();
    return false;
  }
  return true;
#endif
}

std::string SaveCodeOf(const std::filesystem::path& save, std::string& warning) {
#ifdef __EMSCRIPTEN__
  (void)save;
  (void)warning;
  return "";
#else
  std::error_code ec;
  if (!std::filesystem::exists(save, ec)) return "";
  try {
    auto store = engine::SqliteStore::Open(save);
    std::vector<engine::SavedStore::Entry> entries = store->List();
    // A save without entries is recorded like a missing one, as an empty string, and without a
    // warning.
    if (entries.empty()) return "";
    return engine::EncodeSaveCode(entries);
  } catch (const std::exception& e) {
    // A save that cannot be read does not stop the recording; the caller gets an empty code and
    // the reason.
    warning = std::string("the save could not be read for the recording (") + e.what() +
              "); its replay starts a new game";
    return "";
  }
#endif
}

std::optional<nlohmann::json> ReadScriptFile(const std::string& file, const char* command) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on some systems and then read nothing, which would be
  // reported as bad JSON, so it is ruled out first.
  if (std::filesystem::is_directory(file, ec)) {
    std::fprintf(stderr, "firetown %s: the script %s is a folder, not a file\n", command, file.c_str());
    return std::nullopt;
  }
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "firetown %s: cannot read script %s\n", command, file.c_str());
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  engine::JsonText parsed = engine::ParseJsonText(text.str());
  if (parsed.error) {
    std::fprintf(stderr, "firetown %s: %s: %s: not valid JSON: %s\n", command, file.c_str(), parsed.error->place.c_str(),
                 parsed.error->message.c_str());
    return std::nullopt;
  }
  // A member of a local is not moved by itself on return; without std::move the whole document
  // would be copied.
  return std::move(parsed.doc);
}

}  // namespace app
