// The watch-ad offers: opening the shared offer panel, and granting the reward of the offer
// opened last once the rewarded video has earned it.
#include "engine/analytics/analytics.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "game/ads/ad_controller.h"
#include "game/ads/box_confirm_watch_ad.h"
#include "game/bignum/string_math.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/loot_box.h"
#include "game/rewards/rewards.h"
#include "game/fire/fire_dispatch.h"

namespace game {

// The listener keeps a reference to game, not a copy, so the manager must outlive it. It reads
// boxConfirmWatchAd at each offer rather than once here, so a panel assigned later is still found.
void ListenForWatchAdOffers(GameManager& game) {
  Channel<WatchAdOfferOpened>(*game.world()).Listen("ads: offer panel", [&game](const WatchAdOfferOpened& offer) {
    GameManager* gm = &game;
    SetShown(gm->boxConfirmWatchAd, true);
    BoxConfirmWatchAd* box =
        gm->boxConfirmWatchAd != nullptr ? gm->boxConfirmWatchAd->GetComponent<BoxConfirmWatchAd>() : nullptr;
    // Reached both when the panel object is missing and when it lacks the component.
    if (box == nullptr) {
      engine::Log::Warning("OpenWatchAdOffer: the scene has no BoxConfirmWatchAd panel");
      return;
    }
    box->CallStart(offer.valueReward);
  });
}

namespace {

// The amount is fixed here and does not come from the offer's valueReward.
void GrantFreeGold(GameManager& game) {
  game.PlayOneShot(game.clipGetCash);
  game.wallet().Earn(Currency::Gold, "100");
}

void GrantFreeDiamond(GameManager& game) {
  game.PlayOneShot(game.clipGetCash);
  game.wallet().Earn(Currency::Diamond, "20");
}

}  // namespace

// Pays whatever typeReward holds at the moment of the call, then reports it. The reward comes
// first, so missing analytics cannot cost the player anything.
void AdController::RewardVideo() {
  GameManager* game = GameManager::Of(world());
  if (game == nullptr) {
    engine::Log::Error("RewardVideo: no GameManager to grant the reward to");
    return;
  }
  // Each case must set this or return: SendRewardVideo takes a std::string, and building one from
  // a null pointer is undefined behaviour.
  const char* placement = nullptr;
  switch (game->typeReward) {
    case kOfferFreeLootBox:
      DealFreeLootBox(*game);
      placement = "Reward lot box";
      break;
    case kOfferFreeGold:
      GrantFreeGold(*game);
      placement = "Reward free gold";
      break;
    case kOfferFreeDiamond:
      GrantFreeDiamond(*game);
      placement = "Reward free diamond";
      break;
    case kOfferWheelSpin:
      // The spin is credited before the wheel is opened, so the wallet already has it by then.
      game->wallet().Earn(Currency::Spins, "1");
      Rewards::Of(*game).ButSpinWheel();  // now opens the wheel
      placement = "Reward wheel spin";
      break;
    case kOfferDoubleIncome:
      Rewards::Of(*game).RewardXIncome();
      placement = "Reward x income";
      break;
    case kOfferDoubleComeBack:
      Rewards::Of(*game).RewardX2ComeBack();
      placement = "Reward x come back";
      break;
    case kOfferBankTruck:
      game->RewardBankTruck();
      placement = "Reward bank truck";
      break;
    case kOfferGoldTruck:
      FireDispatch::Of(*game).RewardGoldTruck();
      placement = "Reward gold truck";
      break;
    default:
      engine::Log::Warning("RewardVideo: unknown offer code " + std::to_string(game->typeReward));
      // Leaves before the report, so a video that paid nothing sends no rv_finish event.
      return;
  }
  SendRewardVideo(placement);
}

// Without a world or analytics the event is dropped silently. A free gold reward sends rv_finish
// with placement "Reward free gold".
void AdController::SendRewardVideo(const std::string& reward) {
  engine::World* w = world();
  if (w == nullptr || !w->hasAnalytics()) return;
  w->analytics().Send("rv_finish", {{"placement", reward}});
}

}  // namespace game
