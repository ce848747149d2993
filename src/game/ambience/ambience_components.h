#pragma once
// The ambience's hooks into code that lives elsewhere: the onlookers that buildings send off
// when their fire is out.

namespace game {

// Installs the ambience entries of the buildings' links. Idempotent.
void RegisterAmbienceComponents();

}  // namespace game
