#pragma once
// The ambience's hooks into code that lives elsewhere: the onlookers that buildings send off
// when their fire is out, and the reward of a watched bank-truck ad (the bank truck's own
// entry, kept here with the other hooks).

namespace game {

// Installs the ambience entries of the buildings' and the ads' links. Idempotent.
void RegisterAmbienceComponents();

}  // namespace game
