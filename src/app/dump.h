#pragma once
// The state dump of a session: the game's own state plus what the session recorded.
#include <nlohmann/json.hpp>

#include "app/session.h"

namespace app {

nlohmann::json DumpState(Session& session);

}  // namespace app
