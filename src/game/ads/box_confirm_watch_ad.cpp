/*
 * Fills the shared offer panel with the picture and texts of the current offer, and turns a
 * confirm into a rewarded video. CallStart reads GameManager::typeReward when the offer opens,
 * Update then keeps the "no video yet" line current, and ButConfirm repeats that check before it
 * starts the video. Nothing is granted here: AdController::RewardVideo reads typeReward again
 * later, so a code changed in between would pay a different offer from the one the panel
 * described.
 */
#include "game/ads/box_confirm_watch_ad.h"

#include "engine/object.h"
#include "engine/reflect.h"
#include "game/ads/ad_controller.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"

namespace game {

BoxConfirmWatchAd::BoxConfirmWatchAd() {
  RegisterCall("ButConfirm", &BoxConfirmWatchAd::ButConfirm);
  RegisterCall("ButCloseBox", &BoxConfirmWatchAd::ButCloseBox);
}

void BoxConfirmWatchAd::Reflect(engine::Reflector& r) {
  r.Field("iconReward", iconReward);
  r.Field("textReward", textReward);
  r.Field("textDetail", textDetail);
  r.Field("textNotLoaded", textNotLoaded);
  r.Field("typeLootBox", typeLootBox);
  r.Field("typeGold", typeGold);
  r.Field("typeDiamond", typeDiamond);
  r.Field("typeSpin", typeSpin);
  r.Field("typeXIncome", typeXIncome);
  r.Field("typeGoldTruck", typeGoldTruck);
  r.Field("typeMoney", typeMoney);
}

void BoxConfirmWatchAd::CallStart(const std::string& valueReward) {
  if (GameManager::Of(world()) == nullptr) return;
  struct Layout {
    // Points at one of this component's sprite fields, which outlive the call; the two texts are
    // held by value because some are put together on the spot.
    const std::string* picture;
    std::string reward;
    std::string detail;
  };
  Layout layout;
  switch (GameManager::Of(world())->typeReward) {
    case kOfferFreeLootBox: layout = {&typeLootBox, "Loot Box", "Watch an ad to get a free loot box"}; break;
    case kOfferFreeGold:
      // The amount is display text only: "100" reads "+100 Gold", while GrantFreeGold pays its own
      // fixed 100, so change both together.
      layout = {&typeGold, "+" + valueReward + " Gold", "Watch an ad to get " + valueReward + " gold"};
      break;
    case kOfferFreeDiamond:
      layout = {&typeDiamond, "+" + valueReward + " Diamonds", "Watch an ad to get " + valueReward + " diamonds"};
      break;
    case kOfferWheelSpin: layout = {&typeSpin, "Spin Wheel", "Watch an ad to get one spin of the wheel"}; break;
    case kOfferDoubleIncome:
      layout = {&typeXIncome, "X2 Income", "Watch an ad to double your income for 30 minutes"};
      break;
    case kOfferDoubleComeBack:
      layout = {&typeMoney, "+" + valueReward, "Watch an ad to double your earnings to " + valueReward};
      break;
    case kOfferBankTruck: layout = {&typeMoney, "+" + valueReward, "Watch an ad to get the bank truck's loot"}; break;
    case kOfferGoldTruck: layout = {&typeGoldTruck, "Gold Truck", "Watch an ad to send out the super fire truck"}; break;
    default: return;
  }
  SetSprite(iconReward, *layout.picture);
  SetText(textReward, layout.reward);
  SetText(textDetail, layout.detail);
  ShowVideoState();
}

bool BoxConfirmWatchAd::ShowVideoState() {
  const AdController* ads = AdController::Of(world());
  // Blocked ads or no controller: the offer gives nothing either way, as before.
  const bool ready = ads == nullptr || ads->blockAds || ads->HaveRewardVideo();
  SetShown(textNotLoaded, !ready);
  return ready;
}

void BoxConfirmWatchAd::Update() { ShowVideoState(); }

void BoxConfirmWatchAd::ButConfirm() {
  // Checked again at the press, because the answer from the last Update may be out of date.
  if (!ShowVideoState()) return;
  if (AdController::Of(world()) != nullptr) AdController::Of(world())->showRewardVideo();
  // Closes as soon as the video is requested, without waiting for its result; typeReward still
  // holds the offer.
  ButCloseBox();
}

void BoxConfirmWatchAd::ButCloseBox() {
  if (GameManager::Of(world()) != nullptr) GameManager::Of(world())->PlayOneShot(GameManager::Of(world())->clipCloseBox);
  SetShown(object(), false);
}

}  // namespace game
