#pragma once
// Steps of the city flow that the quest panel shares.
namespace game {

class GameManager;

// After each rebuild of the quest list: a finished city (not the last) whose new-city sign
// has not been used shows the sign, records its badge and awards it 1.5 s later.
void TestCityCompletion(GameManager& gm);

}  // namespace game
