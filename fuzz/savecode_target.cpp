// Fuzz target: the save-code reader on any text. A code is refused with words for the player
// (SaveCodeError) or read into entries that the game could have written (text keys, finite
// floats), that a store takes whole, and that pack into a code reading back the same. Nothing
// else may escape, and nothing may crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/store/memory_store.h"
#include "engine/store/save_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::SaveEntries entries;
  try {
    entries = engine::DecodeSaveCode(text);
  } catch (const engine::SaveCodeError& e) {
    if (std::string(e.what()).empty()) std::abort();
    return 0;
  }
  for (const auto& [key, value] : entries) {
    if (key.empty() || !engine::IsValidUtf8(key)) std::abort();
    if (const auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) std::abort();
  }
  engine::MemoryStore store;
  if (!store.ReplaceAll(entries)) std::abort();
  if (engine::DecodeSaveCode(engine::EncodeSaveCode(store.List())) != entries) std::abort();
  return 0;
}
