#pragma once
// The state dump of a session: the game's own state plus what the session recorded.
#include <nlohmann/json.hpp>

#include "app/session.h"
#include "engine/ui.h"

namespace app {

nlohmann::json DumpState(Session& session);
// Every shown button, slider and scroll view with its hit-test rectangle (the dump's "ui").
nlohmann::json DumpUi(engine::World& world);
// Every shown text with its rectangle and the font size drawn, in screen pixels (the dump's
// "shownTexts").
nlohmann::json DumpShownTexts(engine::World& world);

// The screen effects under way (coin bursts, tap ripples) and where they are drawn among
// the controls (the dump's "effects").
nlohmann::json DumpEffects(engine::World& world);

// How big a shrink-to-fit text is drawn: the front end measures with the real font (between
// `size` and `minSize`, pixels). Without one the dump reports the least size it may take.
using TextFitter = float (*)(const engine::Text& text, float size, float minSize, const engine::Rect& rect);
void SetTextFitter(TextFitter fitter);

}  // namespace app
