#pragma once
// The ambience's hooks into code that lives elsewhere: the onlookers that buildings send off
// when their fire is out, and the flight of a won city badge.

namespace game {

// Installs the ambience entries of the buildings' and the cities' links. Idempotent.
void RegisterAmbienceComponents();

}  // namespace game
