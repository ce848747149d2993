#pragma once
// Rewards of watch-ad offers whose owners live in other folders: the loot-box shop (rewards)
// and the bank truck (cities). Their code installs its entry when it
// registers its components, so the ads code builds, runs and tests without it. An entry left
// empty falls back to what is noted beside it; a reward that cannot be granted is logged.
#include <functional>

namespace game {

struct AdLinks {
  // The free loot box: SetRewardCard with box type 0 of the shop panel. Empty: logged.
  std::function<void()> rewardFreeBox;
  // RewardMoney of the current city's bank-truck label. Empty: logged.
  std::function<void()> rewardBankTruck;
};

// The one set of ad links of the game.
AdLinks& AdHooks();

}  // namespace game
