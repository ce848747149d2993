#include "engine/content/loader.h"

namespace engine {

LoadResult LoadScene(World& world, const std::filesystem::path& contentDir) {
  (void)world;
  (void)contentDir;
  return {};
}

}  // namespace engine
