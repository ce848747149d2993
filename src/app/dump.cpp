#include "app/dump.h"

#include "game/dump.h"

namespace app {

nlohmann::json DumpState(Session& session) {
  nlohmann::json state = nlohmann::json::object();
  state["time"] = {{"frame", session.frames()},
                   {"seconds", session.seconds()},
                   {"clock", session.running() ? session.world().clock().NowLocal() : 0}};
  if (session.running()) {
    nlohmann::json game = game::DumpGame(session.world());  // named: items() only borrows it
    for (auto& [key, value] : game.items()) state[key] = value;
  }
  nlohmann::json events = nlohmann::json::array();
  for (const auto& e : session.recorded().events()) events.push_back({{"name", e.name}, {"params", e.params}});
  state["analytics"] = std::move(events);
  state["sounds"] = session.sounds();
  return state;
}

}  // namespace app
