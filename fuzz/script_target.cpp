// Fuzz target: the script reader and runner on any text, against the small test scene with an
// in-memory save. A script either runs or stops with a "step N:" error; nothing else may
// escape, and nothing may crash. Inputs asking for long runs are cut short by skipping them:
// the step bounds themselves are checked by the unit tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/content/json_text.h"
#include "reliability/script_sandbox.h"

namespace {

// Frames the script would run at most, roughly: big numbers anywhere mean a long run.
bool Short(const nlohmann::json& value) {
  if (value.is_number()) return !(value.get<double>() > 120);  // NaN-free: JSON has none
  if (value.is_array() || value.is_object()) {
    if (value.size() > 64) return false;
    for (const auto& item : value)
      if (!Short(item)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::JsonText parsed = engine::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size));
  if (parsed.error) {
    if (parsed.error->place.empty() || parsed.error->message.empty()) std::abort();
    return 0;
  }
  if (!Short(parsed.doc)) return 0;
  std::ostringstream out;
  // A step error is the script's own; any other exception escapes and ends the run as a crash.
  if (!reliability::RunOnTestScene(parsed.doc, out).booted) std::abort();
  return 0;
}
