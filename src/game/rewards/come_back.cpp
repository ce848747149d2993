// The rewards' (rewards.h) offline earnings (offered on the come-back panel, doubled with
// diamonds and by an advertisement) and the timed double income; then GameManager's names for
// them, which content binds and its frame loop calls.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/log.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/rewards.h"

namespace game {

namespace {

constexpr int kMaxSecondsAway = 3600;
// A shorter absence in the background (a glance at another app) pays without a box.
constexpr int kLeastSecondsForBoxOnResume = 60;

// A local date-time value as text for the log; the raw number when it is out of range.
std::string FormatLocalTime(int64_t localSeconds) {
  const std::time_t t = static_cast<std::time_t>(localSeconds);
  std::tm parts{};
  char text[32];
  if (gmtime_r(&t, &parts) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts) == 0)
    return std::to_string(localSeconds);
  return text;
}

}  // namespace

void Rewards::ComputeOfflineEarnings() {
  const int64_t now = game_.world()->clock().NowLocal();
  const int64_t oldTime = ReadLong(game_.store(), kKeyOldTime, now);
  // A stored time in the future (the clock was set back) counts as never away; the
  // leave-time save that follows replaces it. One so far back that the difference does not
  // fit counts as the longest absence.
  int64_t away = 0;
  if (oldTime < now && __builtin_sub_overflow(now, oldTime, &away)) away = kMaxSecondsAway;
  game_.timeLeaved = static_cast<int>(std::min<int64_t>(away, kMaxSecondsAway));
  // Whole money per second of the buildings that collect by themselves, running or not.
  std::string perSecond = "0";
  for (const RunTimeProfit& record : game_.listRunProfit)
    if (record.isAuto)
      perSecond = StringMath::CongSoNguyen(perSecond, StringMath::ChiaSoNguyen(record.profit, CycleSeconds(record)));
  game_.moneyComeBack = StringMath::NhanSoNguyen(perSecond, std::to_string(game_.timeLeaved));
  // One readable line for whoever reads the log (counted up to the one-hour cap).
  const std::string awayText = game_.timeLeaved > 0 ? ConvertTimeToShow(game_.timeLeaved) : "0 seconds ";
  engine::Log::Info("Away for " + awayText + "since " + FormatLocalTime(oldTime) +
                    (game_.timeLeaved >= kMaxSecondsAway ? " (the most that pays)" : ""));
}

void Rewards::OfferOfflineEarningsOnResume() {
  const std::string unpaid = game_.moneyComeBack;  // "0" once collected
  ComputeOfflineEarnings();
  const std::string earned = game_.moneyComeBack;
  if (unpaid == "0" && earned != "0" && game_.timeLeaved < kLeastSecondsForBoxOnResume) {
    game_.moneyComeBack = "0";
    game_.wallet().Earn(Currency::Money, earned);
    return;
  }
  game_.moneyComeBack = StringMath::CongSoNguyen(unpaid, earned);
  if (game_.moneyComeBack == "0") return;
  if (IsShown(game_.boxComeBack))
    ShowBoxComeBack();  // the amount on the open box grows
  else if (!game_.IsInvoking("ShowBoxComeBack"))
    game_.Invoke("ShowBoxComeBack", 5);
}

void Rewards::ShowMoneyComeBack() { SetText(game_.textMoneyComeBack, ShortAmount(game_.moneyComeBack, true)); }

void Rewards::ShowBoxComeBack() {
  game_.PlayOneShot(game_.clipButtonTap);
  ShowMoneyComeBack();
  SetText(game_.textTimeLeaved, "While you were away for " + ConvertTimeToShow(game_.timeLeaved) +
                                    "<color=green>(MAX 1 hour)</color>, you earned");
  SetText(game_.textX2ComeBack, std::to_string(game_.costX2ComeBack));
  SetShown(game_.boxComeBack, true);
}

std::string Rewards::ConvertTimeToShow(int secondInput) {
  // "1 hour ", "2 minutes 5 seconds ": one word per unit, singular for one.
  auto part = [](int n, const char* unit) { return std::to_string(n) + " " + unit + (n == 1 ? " " : "s "); };
  std::string text;
  int t = secondInput;
  if (t >= 3600) {
    text += part(t / 3600, "hour");
    t %= 3600;
  }
  if (t >= 60) text += part(t / 60, "minute");
  if (t % 60 > 0) text += part(t % 60, "second");
  return text;
}

void Rewards::ButCloseBoxComeBack() {
  game_.PlayOneShot(game_.clipCloseBox);
  // Paid once: a late doubling or a second press must not pay it again.
  const std::string paid = game_.moneyComeBack;
  game_.moneyComeBack = "0";
  game_.wallet().Earn(Currency::Money, paid);
  SetShown(game_.boxComeBack, false);
}

void Rewards::ButX2DiamondComeBack() {
  const std::string price = std::to_string(std::max(game_.costX2ComeBack, 0));
  if (!game_.wallet().Spend(Currency::Diamond, price)) return;
  DoubleComeBack(game_.butX2Diamond, game_.butX2WatchAd);
}

void Rewards::ButX2WatchAdComeBack() {
  game_.OpenWatchAdOffer(kOfferDoubleComeBack, ShortAmount(StringMath::NhanSoNguyen(game_.moneyComeBack, "2"), true));
}

void Rewards::RewardX2ComeBack() {
  // The amount was collected already (the box is gone): there is nothing left to double.
  if (!IsShown(game_.boxComeBack)) return;
  DoubleComeBack(game_.butX2WatchAd, game_.butX2Diamond);
}

// Both ways of doubling end alike: the amount doubled and shown, the used offer gone, and
// the box collected once no other offer is left.
void Rewards::DoubleComeBack(engine::Button* used, engine::Button* other) {
  game_.PlayOneShot(game_.clipXIncome);
  game_.moneyComeBack = StringMath::NhanSoNguyen(game_.moneyComeBack, "2");
  ShowMoneyComeBack();
  SetShown(used, false);
  if (!IsShown(other)) ButCloseBoxComeBack();
}

void Rewards::ButXIncome() {
  if (game_.isXIncome) return;
  game_.OpenWatchAdOffer(kOfferDoubleIncome, "");
}

void Rewards::RewardXIncome() {
  game_.PlayOneShot(game_.clipXIncome);
  TurnXIncomeOn(game_.timeXIncome);
  SaveTimeXIncome();
}

void Rewards::TurnXIncomeOn(float secondsLeft) {
  game_.isXIncome = true;
  game_.runTimeXIncome = secondsLeft;
  SetFill(game_.cooldownXIncome, game_.timeXIncome > 0 ? secondsLeft / game_.timeXIncome : 1);
  SetShown(game_.cooldownXIncome, true);
  SetShown(game_.iconAdsXIncome, false);
  // "x2" stays on the disc while it runs (a blank disc read as broken), its caption counts
  // down, and the income per minute shows the doubled rate at once.
  if (game_.textTimeXIncome != nullptr && game_.captionXIncome.empty()) game_.captionXIncome = game_.textTimeXIncome->text;
  game_.shownSecondsXIncome = -1;
  ShowTimeLeftXIncome();
  game_.UpdateTextIncome();
}

void Rewards::ShowTimeLeftXIncome() {
  if (game_.textTimeXIncome == nullptr) return;
  if (!game_.isXIncome) {
    if (!game_.captionXIncome.empty()) game_.textTimeXIncome->text = game_.captionXIncome;
    game_.shownSecondsXIncome = -1;
    return;
  }
  const int left = static_cast<int>(std::ceil(std::max(0.0f, game_.runTimeXIncome)));
  if (left == game_.shownSecondsXIncome) return;
  game_.shownSecondsXIncome = left;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", left / 60, left % 60);
  game_.textTimeXIncome->text = text;
}

void Rewards::SaveTimeXIncome() {
  if (game_.isSaveDeleted) return;
  game_.store().SetFloat(kKeyRunTimeXIncome, game_.isXIncome ? std::max(0.0f, game_.runTimeXIncome) : 0.0f);
  game_.store().Flush();
}

void Rewards::LoadTimeXIncome() {
  const float left = game_.store().GetFloat(kKeyRunTimeXIncome, 0);
  // A value that is no time, or more than a whole boost, is not trusted: no boost.
  if (!(left > 0 && left <= std::max(game_.timeXIncome, 0.0f))) {
    if (left != 0) engine::Log::Warning(std::string("the saved value of ") + kKeyRunTimeXIncome + " (" + std::to_string(left) +
                                        ") is not a time left of double income; it starts off");
    return;
  }
  TurnXIncomeOn(left);
}

void Rewards::RunTimeXIncome() {
  if (!game_.isXIncome) return;
  game_.runTimeXIncome -= game_.world()->time().deltaTime;
  if (game_.runTimeXIncome <= 0) {
    game_.runTimeXIncome = 0;
    game_.isXIncome = false;
    SetShown(game_.cooldownXIncome, false);
    SetShown(game_.iconAdsXIncome, true);
    SetShown(game_.textXIncome, true);
    SaveTimeXIncome();
    game_.UpdateTextIncome();
  }
  ShowTimeLeftXIncome();
  SetFill(game_.cooldownXIncome, game_.timeXIncome > 0 ? game_.runTimeXIncome / game_.timeXIncome : 0);
}

// ---- GameManager's names, which content binds and its frame loop calls ----

void GameManager::ComputeOfflineEarnings() { Rewards::Of(*this).ComputeOfflineEarnings(); }
void GameManager::ShowBoxComeBack() { Rewards::Of(*this).ShowBoxComeBack(); }
void GameManager::ButCloseBoxComeBack() { Rewards::Of(*this).ButCloseBoxComeBack(); }
void GameManager::ButX2DiamondComeBack() { Rewards::Of(*this).ButX2DiamondComeBack(); }
void GameManager::ButX2WatchAdComeBack() { Rewards::Of(*this).ButX2WatchAdComeBack(); }
void GameManager::RewardX2ComeBack() { Rewards::Of(*this).RewardX2ComeBack(); }
void GameManager::ButXIncome() { Rewards::Of(*this).ButXIncome(); }
void GameManager::RewardXIncome() { Rewards::Of(*this).RewardXIncome(); }
void GameManager::RunTimeXIncome() { Rewards::Of(*this).RunTimeXIncome(); }
void GameManager::OfferOfflineEarningsOnResume() { Rewards::Of(*this).OfferOfflineEarningsOnResume(); }
void GameManager::SaveTimeXIncome() { Rewards::Of(*this).SaveTimeXIncome(); }
void GameManager::LoadTimeXIncome() { Rewards::Of(*this).LoadTimeXIncome(); }

}  // namespace game
