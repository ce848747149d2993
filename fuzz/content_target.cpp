// Fuzz target: the content loader on any text as a scene file. Every input must end in a
// scene or in errors that each name the file; nothing may crash or throw out of the loader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/json_text.h"
#include "engine/content/loader.h"
#include "engine/registry.h"
#include "engine/store/memory_store.h"
#include "engine/world.h"
#include "game/game.h"

namespace {

std::filesystem::path ContentDir() {
  static const std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / ("firetown-fuzz-content-" + std::to_string(getpid()));
    std::filesystem::create_directories(path / "scene");
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("firetown-fuzz-content-" + std::to_string(getpid())),
                                  ignored);
    });
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    return path;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)engine::ParseJsonText(text);
  const std::filesystem::path dir = ContentDir();
  std::ofstream(dir / "scene" / "00.json", std::ios::binary | std::ios::trunc) << text;
  // As `firetown validate` loads: a blank in-memory save, so a scene that loads can wake.
  engine::MemoryStore store;
  engine::World world(1);
  world.SetStore(&store);
  const engine::LoadResult result = engine::LoadScene(world, dir);
  for (const auto& error : result.errors)
    if (error.file.empty() || error.message.empty()) std::abort();  // every error is located
  return 0;
}
