#pragma once
// One script run for the script fuzzers (the unit test's generated scripts and fuzz_script's
// mutated ones): the small test scene, an in-memory save and a manual clock, so a run touches
// no file and replays the same way. A script's own failure comes back as its step number and
// message; any other exception is left to escape, since that is the fault being looked for.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "app/session.h"
#include "engine/store/memory_store.h"
#include "engine/store/paths.h"

namespace reliability {

struct ScriptOutcome {
  bool booted = false;
  bool completed = false;  // ran to its end
  int step = 0;            // else the step it stopped at
  std::string error;       // and that step's message
};

// The folder the runs' save name points into (only the analytics log and the save's lock land
// there: the store itself is in memory), made once per process and removed at its exit.
inline const std::filesystem::path& SandboxDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "firetown-script-sandbox-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for the script runs");
    static const std::filesystem::path made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return made;
  }();
  return dir;
}

inline ScriptOutcome RunOnTestScene(const nlohmann::json& script, std::ostream& out) {
  app::SessionOptions options;
  options.content = FIRETOWN_SOURCE_DIR "/tests/core/content";
  options.save = SandboxDir() / "fuzz.db";
  options.manualClock = true;
  options.clockStart = 1700000000;
  options.openStore = [](const std::filesystem::path&) { return std::make_unique<engine::MemoryStore>(); };
  ScriptOutcome outcome;
  {
    app::Session session(options);
    outcome.booted = session.Boot();
    if (!outcome.booted) return outcome;
    app::ScriptRunner runner(session, out);
    try {
      runner.Run(script);
      outcome.completed = true;
    } catch (const app::ScriptError& e) {
      outcome.step = e.step;
      outcome.error = e.what();
    }
    session.Quit();
  }
  // Each run starts with no analytics behind it, and a long fuzz run fills no disk.
  std::error_code ignored;
  std::filesystem::remove(engine::AnalyticsPathFor(options.save), ignored);
  return outcome;
}

}  // namespace reliability
