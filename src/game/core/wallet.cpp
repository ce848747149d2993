// The wallet and the flags GameManager keeps in the store, music and sound, the leave time,
// the time-played report and the reset of the save.
#include <cstdint>
#include <ctime>

#include "engine/analytics/analytics.h"
#include "engine/audio.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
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

void GameManager::UpdateMoney() {
  SetText(textTotalMoney, ShortAmount(totalMoney, false));
  store().SetString(kKeyTotalMoney, totalMoney);
  store().Flush();
  UpdateButtonFirecarState();
}

void GameManager::UpdateGold() {
  SetText(textTotalGold, ShortAmount(totalGold, false));
  store().SetString(kKeyTotalGold, totalGold);
  store().Flush();
}

void GameManager::UpdateDiamond() {
  SetText(textTotalDiamond, ShortAmount(totalDiamond, false));
  store().SetString(kKeyTotalDiamond, totalDiamond);
  store().Flush();
}

void GameManager::UpdateWheel() {
  if (totalWheel <= 0) {
    // No spin owned: the wheel button offers a spin for an advertisement instead.
    SetShown(textTotalWheel, false);
    SetShown(signAdsSpin, true);
  } else {
    SetText(textTotalWheel, std::to_string(totalWheel));
    SetShown(textTotalWheel, true);
    SetShown(signAdsSpin, false);
  }
  store().SetInt(kKeyTotalWheel, totalWheel);
  store().Flush();
}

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
  store().DeleteAll();
  // Nothing may write into the emptied save before the quit: not the rest of this frame's
  // loop, not a pending report, not the leave time at quit.
  isSaveDeleted = true;
  CancelInvoke();
  world()->RequestQuit();
}

}  // namespace game
