#pragma once
// The ambience's registrations that live at the game's top: the soundscape, which listens to
// the whole town. (The onlookers subscribe themselves to the fires going out.)

namespace game {

// Registers them. Idempotent.
void RegisterAmbienceComponents();

}  // namespace game
