#include "app/dump.h"

#include "engine/ui_layout.h"
#include "game/core/dump.h"

namespace app {

nlohmann::json DumpUi(engine::World& world) {
  nlohmann::json list = nlohmann::json::array();
  for (const engine::UiControl& c : engine::UiShownControls(world))
    list.push_back({{"path", c.object->Path()},
                    {"kind", c.kind},
                    {"rect", {c.rect.x, c.rect.y, c.rect.width, c.rect.height}},
                    {"interactable", c.interactable}});
  return list;
}

nlohmann::json DumpState(Session& session) {
  nlohmann::json state = nlohmann::json::object();
  state["time"] = {{"frame", session.frames()},
                   {"seconds", session.seconds()},
                   {"clock", session.running() ? session.world().clock().NowLocal() : 0}};
  if (session.running()) {
    nlohmann::json game = game::DumpGame(session.world());  // named: items() only borrows it
    for (auto& [key, value] : game.items()) state[key] = value;
    state["ui"] = DumpUi(session.world());
  }
  nlohmann::json events = nlohmann::json::array();
  for (const auto& e : session.recorded().events()) events.push_back({{"name", e.name}, {"params", e.params}});
  state["analytics"] = std::move(events);
  state["sounds"] = session.sounds();
  return state;
}

}  // namespace app
