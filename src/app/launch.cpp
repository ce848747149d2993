/*
 * Prepares a scripted run in two independent steps: command-line options become a ScriptedLaunch,
 * and a script file becomes parsed JSON. Bad options throw UsageError, while an unreadable or
 * malformed script is reported on stderr and yields nothing.
 */
#include "app/launch.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/paths.h"
#include "engine/content/json_text.h"

namespace app {

void ParseSafeArea(const std::string& text, float (&insets)[4]) {
  float v[4];
  char end = 0;
  // The extra %c catches trailing text: "0,47,0,34" converts 4 items, "0,47,0,34px" converts 5 and
  // is refused.
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &end) != 4)
    throw UsageError("--safe-area must be L,T,R,B in pixels, such as 0,47,0,34");
  // Written as a negated range so that NaN, which %f accepts, fails too. The caller's insets are
  // filled only after all four pass.
  for (float f : v)
    if (!(f >= 0 && f <= 10000)) throw UsageError("--safe-area insets must be between 0 and 10000 pixels");
  for (int i = 0; i < 4; ++i) insets[i] = v[i];
}

ScriptedLaunch ReadScriptedLaunch(Args& args) {
  ScriptedLaunch launch;
  SessionOptions& options = launch.options;
  options.content = args.Value("--content").value_or(DefaultContentDir().string());
  auto save = args.Value("--save");
  options.save = save ? std::filesystem::path(*save) : DefaultSave();
  launch.fresh = args.Flag("--fresh");
  options.seed = static_cast<uint32_t>(args.Int("--seed", 0, 4294967295LL).value_or(1));
  // Giving --clock also switches to the manual clock.
  if (auto clock = args.Int("--clock", 0, 253402300799LL)) {
    options.manualClock = true;
    options.clockStart = *clock;
  }
  if (auto safe = args.Value("--safe-area")) ParseSafeArea(*safe, options.safeArea);
  // Only the flag is recorded here; deleting the save is left to the caller.
  if (launch.fresh && !save) throw UsageError("--fresh deletes the save, so it needs an explicit --save PATH");
  return launch;
}

std::optional<nlohmann::json> ReadScriptFile(const std::string& file, const char* command) {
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
  return std::move(parsed.doc);
}

}  // namespace app
