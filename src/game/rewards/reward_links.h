#pragma once
// What the rewards install in other folders' links: the free loot box, dealt by the shop
// panel once its advertisement has been watched.

namespace game {

void RegisterRewardLinks();

}  // namespace game
