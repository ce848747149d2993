/*
 * Lets the ad code reach the free loot-box deal by hook.
 */
#include "game/rewards/reward_links.h"

#include "game/ads/ad_links.h"
#include "game/rewards/loot_box.h"

namespace game {

void RegisterRewardLinks() { AdHooks().rewardFreeBox = DealFreeLootBox; }

}  // namespace game
