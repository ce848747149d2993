#include "game/content_components.h"

namespace game {

void RegisterPendingCalls(engine::Component& component, std::initializer_list<const char*> names) {
  for (const char* name : names) component.RegisterCall(name, [](engine::Component&) {});
}

}  // namespace game
