#include "game/cities/box_global_map.h"

#include <string>

#include "engine/reflect.h"
#include "game/content_components.h"

namespace game {

BoxGlobalMap::BoxGlobalMap() {
  // Behaviour comes with its issue.
  RegisterPendingCalls(*this, {"ButCloseBox"});
  for (int i = 0; i < kMaxEntryCalls; ++i)
    RegisterCall("ButOpenLevelMap" + std::to_string(i), [](engine::Component&) {});
}

void BoxGlobalMap::Reflect(engine::Reflector& r) {
  r.Field("listLevelShow", listLevelShow);
  r.Field("colorSelect", colorSelect);
  r.Field("colorUnselect", colorUnselect);
}

}  // namespace game
