#pragma once
// The "progress cannot be saved" panel. When a write of the save fails (a read-only file, a
// full disk), the store keeps the changes in memory and retries at every flush; this tells
// the player, with the store's reason, instead of letting the game look as if it saved.
// The holder stays active (it watches the store every frame); `box` is the panel it shows.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/ui.h"

namespace engine {
class World;
}

namespace game {

class SaveProblemBox : public engine::Behaviour<SaveProblemBox> {
 public:
  SaveProblemBox();

  engine::Object* box = nullptr;
  engine::Text* textReason = nullptr;

  void Update() override;
  // Hides the panel until the save works again and then fails anew.
  void ButCloseBox();

  void Reflect(engine::Reflector& r) override;

 private:
  bool noticed_ = false;  // shown (or closed by the player) for the current run of failures
};

// The dump's "saveProblem": {"shown", "reason"}; absent when the scene has no such panel.
nlohmann::json DumpSaveProblem(engine::World& world);

}  // namespace game
