// firetown schema: every registered component with its reflected fields and their types, and
// the calls content may bind, as JSON (engine/content/schema.h). tools/gen_content.py reads it.
#include <cstdio>
#include <iostream>

#include "app/cli.h"
#include "engine/content/schema.h"
#include "engine/registry.h"
#include "game/game.h"

namespace app {

int RunSchema(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(
        "usage: firetown schema\n"
        "\n"
        "Prints every component type content can name, with the fields it reflects and their\n"
        "types and the calls its buttons may bind, as JSON:\n"
        "  {\"components\": {\"Type\": {\"fields\": {\"name\": TYPE, ...}, \"calls\": [...]}}}\n"
        "TYPE is \"int\", \"long\", \"float\", \"bool\", \"string\", \"money\", \"vec2\", \"vec3\",\n"
        "\"quat\", \"color\", \"object\", {\"component\": T}, {\"enum\": [...]}, {\"list\": TYPE} or\n"
        "{\"record\": {...}}. The content generator and the loader both follow it.\n",
        stdout);
    return 0;
  }
  if (!args.Rest().empty()) throw UsageError("unexpected argument " + args.Rest().front());
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  std::cout << engine::ComponentSchema().dump(1) << "\n";
  return 0;
}

}  // namespace app
