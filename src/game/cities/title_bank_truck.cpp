/*
 * Runs the cycle of the bank truck's ad offer: a random wait, then the truck with a priced button,
 * then a payout and the next wait. Whether butEarn is shown is the state everything hangs on:
 * while it is, Update reprices the offer, LateUpdate keeps the label at the truck's title point,
 * and RewardMoney agrees to pay. The button itself pays nothing and only opens the ad offer in
 * GameManager; the reward arrives through GameManager::RewardBankTruck, which finds the current
 * city's label.
 */
#include "game/cities/title_bank_truck.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/cities/bank_truck_manager.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"

namespace game {

namespace {

// The watch-ad offer code of the bank truck's money.

}  // namespace

TitleBankTruck::TitleBankTruck() {
  RegisterCall("ButWatchAdToGetMoney", &TitleBankTruck::ButWatchAdToGetMoney);
}

void TitleBankTruck::Reflect(engine::Reflector& r) {
  r.Field("myBankTruck", myBankTruck);
  r.Field("butEarn", butEarn);
  r.Field("earMoney", earMoney);
}

void TitleBankTruck::Place() {
  const GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || pointTarget == nullptr || myRect == nullptr) return;
  myRect->SetAnchoredPosition(gm->WorldToUI(pointTarget->position()));
}

void TitleBankTruck::Start() {
  // pointTarget and myRect have to be set before Place runs, since it does nothing while either is
  // null.
  if (myBankTruck != nullptr) pointTarget = myBankTruck->pointTitle;
  myRect = GetComponent<engine::RectTransform>();
  Place();
  ShowBankTruck();
}

namespace {

// Per-cycle profit of every earning building; "0" without a game.
std::string TotalIncome(engine::World* world) {
  const GameManager* gm = GameManager::Of(world);
  if (gm == nullptr) return "0";
  return gm->GetTotalIncome();
}

}  // namespace

void TitleBankTruck::UpdateOffer() {
  // Amounts are decimal strings: an income of "20" makes moneyReward "3000". The label gets the
  // shortened text, while the payout uses the full value.
  moneyReward = StringMath::NhanSoNguyen(TotalIncome(world()), "150");
  SetText(earMoney, ShortAmount(moneyReward, true));
}

void TitleBankTruck::ShowBankTruck() {
  const std::string income = TotalIncome(world());
  engine::Object* truck = myBankTruck != nullptr ? myBankTruck->object() : nullptr;
  // With nothing earning, the truck is hidden and the wait starts over, so the income is asked for
  // again after the next delay.
  if (income == "0") {
    moneyReward = income;
    SetShown(truck, false);
    RunTimeShow();
    return;
  }
  UpdateOffer();
  SetShown(butEarn, true);
  SetShown(truck, true);
  if (myBankTruck != nullptr) myBankTruck->SetMoveAway();
}

void TitleBankTruck::RunTimeShow() {
  SetShown(butEarn, false);
  timeShowAgain = world()->random().Range(30.0f, 60.0f);
  runTimeShow = 0;
  mesRunTime = true;
}

void TitleBankTruck::Update() {
  const float dt = world()->time().deltaTime;
  if (mesRunTime) {
    runTimeShow += dt;
    if (runTimeShow >= timeShowAgain) {
      // Cleared before the call, because ShowBankTruck may start a new wait through RunTimeShow;
      // clearing it afterwards would cancel that wait.
      mesRunTime = false;
      ShowBankTruck();
    }
  }
  if (IsShown(butEarn)) {
    countTimeUpdateMoney += dt;
    if (countTimeUpdateMoney >= timeUpdateMoney) {
      countTimeUpdateMoney = 0;
      UpdateOffer();
    }
  }
}

void TitleBankTruck::LateUpdate() {
  if (IsShown(butEarn)) Place();
}

void TitleBankTruck::ButWatchAdToGetMoney() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  gm->OpenWatchAdOffer(kOfferBankTruck, earMoney != nullptr ? earMoney->text : std::string());
}

void TitleBankTruck::RewardMoney() {
  // Paid only while the offer stands: a second reward for one offer, or one for a truck that
  // is away, would hand out money nobody was offered.
  if (!IsShown(butEarn)) {
    engine::Log::Warning("bank truck reward without an offer on show; nothing paid");
    return;
  }
  GameManager* gm = GameManager::Of(world());
  if (myBankTruck != nullptr) myBankTruck->SetDestroy();
  // Hides butEarn, so a second reward call stops at the check above. moneyReward is left alone and
  // still holds the sum to pay.
  RunTimeShow();
  if (gm == nullptr) return;
  gm->wallet().Earn(Currency::Money, moneyReward);
}

// ---- GameManager: the routing of a watched bank-truck ad ----

void GameManager::RewardBankTruck() {
  City* city = GetCurrentCity();
  if (city == nullptr || city->myTitleBankTruck == nullptr) {
    engine::Log::Warning("RewardBankTruck: the current city has no bank truck");
    return;
  }
  city->myTitleBankTruck->RewardMoney();
}

}  // namespace game
