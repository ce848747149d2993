#pragma once
// The analytics reports that follow game facts (events.h): the progress of each city shown.
// The reports GameManager sends itself (the time played, the tutorial steps) stay with it.

namespace game {

class GameManager;

// Subscribes the reports. Idempotent.
void ListenForReports(GameManager& game);

}  // namespace game
