// bake_sprites: the build step that paints the sprite recipes once, so neither the window
// nor the browser page paints them at start. Writes the set SpriteSet::Load reads back.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/render/sprites.h"

int main(int argc, char** argv) {
  const char* recipes = nullptr;
  const char* out = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--recipes") == 0) recipes = argv[i + 1];
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  if (!recipes || !out) {
    std::fputs(
        "usage: bake_sprites --recipes CONTENT/sprites.json --out FILE\n"
        "Paints every sprite recipe (and the built-in effect sprites) and writes them to FILE,\n"
        "the baked atlas the game reads at start instead of painting.\n",
        stderr);
    return 2;
  }
  std::string error;
  if (!app::render::SpriteSet::Bake(recipes, out, error)) {
    std::fprintf(stderr, "bake_sprites: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
