#pragma once
// The looks that answer a reward or a tap: coins flying to a counter, the amount over the
// point it came from, a ripple where a tap landed. They are render models on short-lived
// objects of their own: no Text, Image or Button, so they never take a tap, never show in a
// dump's texts and never change what the game or a script reads. Time drives them, not the
// game's random generator, so a seeded run plays the same with or without them.
#include <string>

#include "engine/math.h"

namespace engine {
class Object;
class Text;
class World;
}  // namespace engine

namespace game {

// `coins` coins burst from `from` (screen pixels) and fly into `counter`'s rectangle (up
// off the screen when it has none); `amount` ("+$40", may be empty) rises where they began.
void ShowCoinBurst(engine::World& world, engine::Vec2 from, const engine::Text* counter, const std::string& amount,
                   int coins = 8);
// A ripple and speed lines round a tap at `at` (screen pixels).
void ShowTapRipple(engine::World& world, engine::Vec2 at);
// The floating earn effect (a copy of its template): it shows `amount` and rises as it fades.
void ShowEarnAmount(engine::Object& effect, const std::string& amount, float life);

}  // namespace game
