// The wallet (wallet.h) and the flags GameManager keeps in the store, music and sound, the leave time,
// the time-played report and the reset of the save.
#include <cstdint>
#include <ctime>

#include "engine/analytics/analytics.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/store/save_keeper.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/wallet.h"

#include "game/core/held_service.h"
#include "game/core/scene_helpers.h"

namespace game {

void GameManager::LoadData() {
  engine::SavedStore& s = store();
  moneyOffset = ReadMoney(s, kKeyMoneyOffset, moneyOffset);
  // Fees paid for trucks whose firemen never arrived are given back.
  totalMoney = StringMath::CongSoNguyen(ReadMoney(s, kKeyTotalMoney, totalMoney), moneyOffset);
  moneyOffset = "0";
  // The refunded total and the cleared escrow go to disk in one commit: flushing the escrow
  // alone first would lose the refund to a crash between the two writes.
  s.SetString(kKeyTotalMoney, totalMoney);
  s.SetString(kKeyMoneyOffset, moneyOffset);
  s.Flush();

  totalGold = ReadMoney(s, kKeyTotalGold, totalGold);
  totalDiamond = ReadMoney(s, kKeyTotalDiamond, totalDiamond);
  totalWheel = ReadIntInRange(s, kKeyTotalWheel, totalWheel, 0, INT32_MAX);

  listShowNewMap.clear();
  for (int i = 0; i < static_cast<int>(listLevelMap.size()); ++i)
    listShowNewMap.push_back(ReadFlag(s, KeyNewMap(i), 0));

  // Flags: any non-zero value is on, so every stored int is in range.
  usingBoost = s.GetInt(kKeyUseBoost, 0) != 0;
  usingRemoveAd = s.GetInt(kKeyRemoveAd, 0) != 0;
  if (usingRemoveAd) SetShown(butRemoveAd, false);

  levelFireman = ReadIntInRange(s, kKeyLevelFireman, levelFireman, 1, INT32_MAX);
  starFireman = ReadIntInRange(s, kKeyStarFireman, starFireman, 0, INT32_MAX);

  SetText(textTotalMoney, ShortAmount(totalMoney, false));
  SetText(textTotalGold, ShortAmount(totalGold, false));
  SetText(textTotalDiamond, ShortAmount(totalDiamond, false));
  SetText(textLevelFireman, "Level " + std::to_string(levelFireman));
  if (totalWheel <= 0) {
    SetShown(textTotalWheel, false);
    SetShown(signAdsSpin, true);
  } else {
    SetText(textTotalWheel, std::to_string(totalWheel));
    SetShown(textTotalWheel, true);
    SetShown(signAdsSpin, false);
  }

  const int cityCount = static_cast<int>(listLevelMap.size());
  const int indexBadge = ReadIntInRange(s, kKeyIndexBadge, -1, -1, cityCount - 1);
  if (indexBadge != -1) {
    engine::Object* city = listLevelMap[indexBadge];
    if (City* map = city != nullptr ? city->GetComponent<City>() : nullptr)
      SetSprite(iconBadge, map->iconBadge);
  }
}

// ---- the wallet ---------------------------------------------------------------------------

Wallet& GameManager::wallet() { return HeldService<Wallet>(*this); }

namespace {

const char* BalanceKey(Currency currency) {
  switch (currency) {
    case Currency::Money: return kKeyTotalMoney;
    case Currency::Gold: return kKeyTotalGold;
    case Currency::Diamond: return kKeyTotalDiamond;
    case Currency::Spins: return kKeyTotalWheel;
  }
  return kKeyTotalMoney;
}

// A spin count as written in a money string; anything else (a sign, a fraction) is no count.
bool ParseSpins(const std::string& amount, int& spins) {
  if (amount.empty() || amount.size() > 9) return false;
  for (char c : amount)
    if (c < '0' || c > '9') return false;
  spins = std::stoi(amount);
  return true;
}

}  // namespace

std::string& Wallet::Balance(Currency currency) {
  switch (currency) {
    case Currency::Gold: return game_.totalGold;
    case Currency::Diamond: return game_.totalDiamond;
    default: return game_.totalMoney;
  }
}

bool Wallet::CanPay(Currency currency, const std::string& amount) const {
  if (currency == Currency::Spins) {
    int spins = 0;
    return ParseSpins(amount, spins) && game_.totalWheel >= spins;
  }
  return StringMath::NumBigger(const_cast<Wallet*>(this)->Balance(currency), amount, true);
}

bool Wallet::Spend(Currency currency, const std::string& amount) {
  if (!CanPay(currency, amount)) return false;
  if (currency == Currency::Spins) {
    int spins = 0;
    ParseSpins(amount, spins);
    game_.totalWheel -= spins;
  } else {
    std::string& balance = Balance(currency);
    balance = StringMath::TruSoNguyen(balance, amount);
  }
  Commit(currency);
  return true;
}

void Wallet::Earn(Currency currency, const std::string& amount) {
  if (currency == Currency::Spins) {
    int spins = 0;
    if (!ParseSpins(amount, spins)) {
      engine::Log::Warning("wallet: '" + amount + "' is not a number of spins; nothing earned");
      return;
    }
    game_.totalWheel = game_.totalWheel > INT32_MAX - spins ? INT32_MAX : game_.totalWheel + spins;
  } else {
    std::string& balance = Balance(currency);
    balance = StringMath::CongSoNguyen(balance, amount);
  }
  Commit(currency);
}

bool Wallet::SpendIntoEscrow(const std::string& fee) { return SpendIntoEscrow(fee, fee); }

bool Wallet::SpendIntoEscrow(const std::string& price, const std::string& held) {
  if (!CanPay(Currency::Money, price)) return false;
  game_.totalMoney = StringMath::TruSoNguyen(game_.totalMoney, price);
  const std::string& kept = StringMath::NumBigger(price, held, true) ? held : price;
  const std::string before = game_.moneyOffset.empty() ? std::string("0") : game_.moneyOffset;
  game_.moneyOffset = StringMath::CongSoNguyen(before, kept);
  // The escrow rides in the money's flush.
  game_.store().SetString(kKeyMoneyOffset, game_.moneyOffset);
  Commit(Currency::Money);
  return true;
}

void Wallet::ReleaseEscrow(const std::string& share) {
  const std::string held = game_.moneyOffset.empty() ? std::string("0") : game_.moneyOffset;
  if (StringMath::NumBigger(held, share, true)) {
    game_.moneyOffset = StringMath::TruSoNguyen(held, share);
  } else {
    // More taken than was paid in (the boost changed while a truck drove): the escrow
    // empties instead of failing, and nothing is refunded for this fireman.
    engine::Log::Warning("truck fee escrow " + held + " is smaller than a fireman's share " + share +
                         "; emptying it");
    game_.moneyOffset = "0";
  }
  game_.store().SetString(kKeyMoneyOffset, game_.moneyOffset);
  game_.store().Flush();
}

void Wallet::Commit(Currency currency) {
  engine::SavedStore& store = game_.store();
  if (currency == Currency::Spins) {
    if (game_.totalWheel <= 0) {
      // No spin owned: the wheel button offers a spin for an advertisement instead.
      SetShown(game_.textTotalWheel, false);
      SetShown(game_.signAdsSpin, true);
    } else {
      SetText(game_.textTotalWheel, std::to_string(game_.totalWheel));
      SetShown(game_.textTotalWheel, true);
      SetShown(game_.signAdsSpin, false);
    }
    store.SetInt(kKeyTotalWheel, game_.totalWheel);
  } else {
    engine::Text* counter = currency == Currency::Money  ? game_.textTotalMoney
                            : currency == Currency::Gold ? game_.textTotalGold
                                                         : game_.textTotalDiamond;
    SetText(counter, ShortAmount(Balance(currency), false));
    store.SetString(BalanceKey(currency), Balance(currency));
  }
  store.Flush();
  Emit(*game_.world(), WalletChanged{currency});
}

void GameManager::UpdateMoney() { wallet().Commit(Currency::Money); }
void GameManager::UpdateGold() { wallet().Commit(Currency::Gold); }
void GameManager::UpdateDiamond() { wallet().Commit(Currency::Diamond); }
void GameManager::UpdateWheel() { wallet().Commit(Currency::Spins); }

void GameManager::SaveMoneyOffset() {
  store().SetString(kKeyMoneyOffset, moneyOffset);
  store().Flush();
}

void GameManager::SaveUseBoost() {
  store().SetInt(kKeyUseBoost, usingBoost ? 1 : 0);
  store().Flush();
}

void GameManager::SaveRemoveAd() {
  if (usingRemoveAd) {
    SetShown(butRemoveAd, false);
    store().SetInt(kKeyRemoveAd, 1);
  } else {
    store().SetInt(kKeyRemoveAd, 0);
  }
  store().Flush();
}

void GameManager::ButRemoveAd() {
  PlayOneShot(clipButtonTap);
  usingRemoveAd = true;
  SaveRemoveAd();
}

void GameManager::ButMusicChange() {
  volumeMusic = 1 - volumeMusic;
  UpdateMusic();
  store().SetInt(kKeyVolumeMusic, volumeMusic);
  store().Flush();
}

void GameManager::UpdateMusic() {
  if (volumeMusic == 1) {
    SetSprite(imageMusic, musicOn);
    if (myAudioBackground != nullptr) {
      if (myAudioBackground->clip.empty()) myAudioBackground->clip = clipMusic;
      if (!myAudioBackground->isPlaying()) myAudioBackground->Play();
    }
  } else {
    SetSprite(imageMusic, musicOff);
    if (myAudioBackground != nullptr) myAudioBackground->Stop();
  }
}

void GameManager::ButSoundChange() {
  volumeSound = 1 - volumeSound;
  UpdateSound();
  store().SetInt(kKeyVolumeSound, volumeSound);
  store().Flush();
}

void GameManager::ButVibrationChange() {
  vibrationOn = 1 - vibrationOn;
  store().SetInt(kKeyVibration, vibrationOn);
  store().Flush();
}

void GameManager::Vibrate(int milliseconds) {
  if (vibrationOn != 1 || volumeSound != 1) return;
  engine::World* w = world();
  if (w != nullptr) w->haptics().Pulse(milliseconds, w->time().time);
}

void GameManager::UpdateSound() { SetSprite(imageSound, volumeSound == 1 ? soundOn : soundOff); }

void GameManager::PlayOneShot(const std::string& audioPlay) {
  if (volumeSound != 1 || audioPlay.empty()) return;
  if (myAudioOneShot != nullptr) {
    myAudioOneShot->PlayOneShot(audioPlay, 1);
    return;
  }
  // Without the effect source the sound still reaches the audio model (and its backend).
  engine::World* w = world();
  w->audio().Emit({engine::AudioEvent::Kind::OneShot, 0, audioPlay, 1, false, w->time().time});
}

void GameManager::SaveLeaveTime() {
  if (isSaveDeleted) return;
  store().SetString(kKeyOldTime, std::to_string(world()->clock().NowLocal()));
  store().Flush();
}

void GameManager::SendTimePlay() {
  if (timePlayGame < INT32_MAX) ++timePlayGame;
  store().SetInt(kKeyTimePlayGame, timePlayGame);
  store().Flush();
  analytics().Send("timer", {{"timer", std::to_string(timePlayGame)}});
  // Every minute until an hour of play has been reported; later launches report once.
  if (timePlayGame < 60) Invoke("SendTimePlay", 60);
}

void GameManager::ResetSaveData() {
  // What is lost can be brought back: a backup of the save as it is, before it is emptied.
  if (engine::SaveKeeper* keeper = world()->saveKeeper()) keeper->BackupNow();
  store().DeleteAll();
  // Nothing may write into the emptied save before the quit: not the rest of this frame's
  // loop, not a pending report, not the leave time at quit.
  isSaveDeleted = true;
  CancelInvoke();
  world()->RequestQuit();
}

}  // namespace game
