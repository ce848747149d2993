#pragma once
// The cities' entry in the buildings' links: the quest list rebuilt after typed progress.

namespace game {

// Installs it. Idempotent.
void RegisterCityLinks();

}  // namespace game
