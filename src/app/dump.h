#pragma once
// The state dump of a session: the game's own state plus what the session recorded.
#include <nlohmann/json.hpp>

#include "app/session.h"

namespace app {

nlohmann::json DumpState(Session& session);
// Every shown button, slider and scroll view with its hit-test rectangle (the dump's "ui").
nlohmann::json DumpUi(engine::World& world);

}  // namespace app
