// Offline earnings (offered on the come-back panel, doubled with diamonds and by an
// advertisement) and the timed double income.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"

namespace game {

namespace {

constexpr int kMaxSecondsAway = 3600;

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

void GameManager::ComputeOfflineEarnings() {
  const int64_t now = world()->clock().NowLocal();
  const int64_t oldTime = ReadLong(store(), kKeyOldTime, now);
  // A stored time in the future (the clock was set back) counts as never away; the
  // leave-time save that follows replaces it. One so far back that the difference does not
  // fit counts as the longest absence.
  int64_t away = 0;
  if (oldTime < now && __builtin_sub_overflow(now, oldTime, &away)) away = kMaxSecondsAway;
  timeLeaved = static_cast<int>(std::min<int64_t>(away, kMaxSecondsAway));
  // Whole money per second of the buildings that collect by themselves, running or not.
  std::string perSecond = "0";
  for (const RunTimeProfit& record : listRunProfit)
    if (record.isAuto)
      perSecond = StringMath::CongSoNguyen(perSecond, StringMath::ChiaSoNguyen(record.profit, CycleSeconds(record)));
  moneyComeBack = StringMath::NhanSoNguyen(perSecond, std::to_string(timeLeaved));
  engine::Log::Info("Second leaved: " + std::to_string(timeLeaved) + "\n" + FormatLocalTime(oldTime));
}

void GameManager::ShowMoneyComeBack() { SetText(textMoneyComeBack, ShortAmount(moneyComeBack, true)); }

void GameManager::ShowBoxComeBack() {
  PlayOneShot(clipButtonTap);
  ShowMoneyComeBack();
  SetText(textTimeLeaved, "While you were away for " + ConvertTimeToShow(timeLeaved) +
                              "<color=green>(MAX 1 hour)</color>, you earned");
  SetText(textX2ComeBack, std::to_string(costX2ComeBack));
  SetShown(boxComeBack, true);
}

std::string GameManager::ConvertTimeToShow(int secondInput) {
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

void GameManager::ButCloseBoxComeBack() {
  PlayOneShot(clipCloseBox);
  // Paid once: a late doubling or a second press must not pay it again.
  const std::string paid = moneyComeBack;
  moneyComeBack = "0";
  wallet().Earn(Currency::Money, paid);
  SetShown(boxComeBack, false);
}

void GameManager::ButX2DiamondComeBack() {
  const std::string price = std::to_string(std::max(costX2ComeBack, 0));
  if (!wallet().Spend(Currency::Diamond, price)) return;
  PlayOneShot(clipXIncome);
  moneyComeBack = StringMath::NhanSoNguyen(moneyComeBack, "2");
  ShowMoneyComeBack();
  SetShown(butX2Diamond, false);
  if (!IsShown(butX2WatchAd)) ButCloseBoxComeBack();
}

void GameManager::ButX2WatchAdComeBack() {
  OpenWatchAdOffer(kOfferDoubleComeBack, ShortAmount(StringMath::NhanSoNguyen(moneyComeBack, "2"), true));
}

void GameManager::RewardX2ComeBack() {
  // The amount was collected already (the box is gone): there is nothing left to double.
  if (!IsShown(boxComeBack)) return;
  PlayOneShot(clipXIncome);
  moneyComeBack = StringMath::NhanSoNguyen(moneyComeBack, "2");
  ShowMoneyComeBack();
  SetShown(butX2WatchAd, false);
  if (!IsShown(butX2Diamond)) ButCloseBoxComeBack();
}

void GameManager::ButXIncome() {
  if (isXIncome) return;
  OpenWatchAdOffer(kOfferDoubleIncome, "");
}

void GameManager::RewardXIncome() {
  PlayOneShot(clipXIncome);
  isXIncome = true;
  runTimeXIncome = timeXIncome;
  SetFill(cooldownXIncome, 1);
  SetShown(cooldownXIncome, true);
  SetShown(iconAdsXIncome, false);
  SetShown(textXIncome, false);
}

void GameManager::RunTimeXIncome() {
  if (!isXIncome) return;
  runTimeXIncome -= world()->time().deltaTime;
  if (runTimeXIncome <= 0) {
    runTimeXIncome = 0;
    isXIncome = false;
    SetShown(cooldownXIncome, false);
    SetShown(iconAdsXIncome, true);
    SetShown(textXIncome, true);
  }
  SetFill(cooldownXIncome, timeXIncome > 0 ? runTimeXIncome / timeXIncome : 0);
}

}  // namespace game
