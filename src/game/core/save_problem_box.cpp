/*
 * Polls the store's problem text and opens the panel once per run of failures. The noticed_ flag
 * carries this between frames: the first non-empty text sets it, an empty one clears it.
 */
#include "game/core/save_problem_box.h"

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/core/scene_helpers.h"

namespace game {

SaveProblemBox::SaveProblemBox() { RegisterCall("ButCloseBox", &SaveProblemBox::ButCloseBox); }

void SaveProblemBox::Update() {
  engine::World* w = world();
  if (w == nullptr || !w->hasStore()) return;
  const std::string& problem = w->store().saveProblem();
  if (problem.empty()) {
    // Saved again (space freed, file made writable): the warning no longer holds.
    if (noticed_) SetShown(box, false);
    noticed_ = false;
    return;
  }
  // Without this return the next frame would reopen a panel the player has just closed.
  if (noticed_) return;
  noticed_ = true;
  SetText(textReason, problem);
  SetShown(box, true);
}

void SaveProblemBox::ButCloseBox() { SetShown(box, false); }

void SaveProblemBox::Reflect(engine::Reflector& r) {
  r.Field("box", box);
  r.Field("textReason", textReason);
}

// Reports the first panel found and gives JSON null when there is none; a panel under an inactive
// parent counts as not shown.
nlohmann::json DumpSaveProblem(engine::World& world) {
  for (engine::Component* c : world.Components()) {
    if (auto* panel = c->As<SaveProblemBox>()) {
      return {{"shown", panel->box != nullptr && panel->box->activeInHierarchy()},
              {"reason", panel->textReason != nullptr ? panel->textReason->text : std::string()}};
    }
  }
  return nullptr;
}

}  // namespace game
