// firetown validate: load a content folder and print every problem found.
#include <cstdio>
#include <iostream>

#include "app/cli.h"
#include "app/paths.h"
#include "game/content_check/validate.h"

namespace app {

// Picks one content folder from --content, a bare argument or the default, and hands it to the
// game's validator, whose result becomes the exit code.
int RunValidate(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(
        "usage: firetown validate [--content DIR | DIR]\n"
        "\n"
        "Loads the content folder DIR (default: the project's content) without touching any\n"
        "save, checks it, and prints every problem as FILE: JSON-PATH: what is wrong.\n"
        "The designer's tables (DIR/tables/) are checked too, and that the scene is what\n"
        "they make: tables/FILE: line N: column: what is wrong.\n"
        "Exits 0 when the content is sound, 1 otherwise.\n",
        stdout);
    return 0;
  }
  // --content like every other command; a bare folder as before.
  auto content = args.Value("--content");
  // Read after --content has been taken, so its value is not counted again as a bare folder.
  auto rest = args.Rest();
  // Both forms count together: --content a b makes 1 + 1 = 2 and is refused, while no folder at
  // all is fine.
  if (rest.size() + (content ? 1 : 0) > 1) throw UsageError("at most one content folder");
  std::filesystem::path dir = content ? std::filesystem::path(*content)
                              : rest.empty() ? DefaultContentDir()
                                             : std::filesystem::path(rest[0]);
  return game::RunValidate(dir, std::cout);
}

}  // namespace app
