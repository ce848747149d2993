#pragma once
// The bank truck's floating label with its watch-an-ad money offer: 150 income cycles of
// every earning building, refreshed every 30 s. After the reward (or while nothing earns)
// the truck stays away 30-60 s.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class BankTruckManager;

class TitleBankTruck : public engine::Behaviour<TitleBankTruck> {
 public:
  TitleBankTruck();

  BankTruckManager* myBankTruck = nullptr;
  engine::Object* butEarn = nullptr;  // the offer: shown while it stands
  engine::Text* earMoney = nullptr;

  // Runtime state; not content.
  engine::Object* pointTarget = nullptr;
  engine::RectTransform* myRect = nullptr;
  float timeShowAgain = 0;
  float runTimeShow = 0;
  bool mesRunTime = false;
  std::string moneyReward = "0";
  float timeUpdateMoney = 30;
  float countTimeUpdateMoney = 0;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

  // Sends the truck out with a fresh offer when anything earns; else waits again.
  void ShowBankTruck();
  // Hides the offer and waits 30-60 s.
  void RunTimeShow();
  void ButWatchAdToGetMoney();
  // The watched ad's reward: the truck vanishes and the offer is paid.
  void RewardMoney();

 private:
  void Place();
  // moneyReward = 150 x the income of one cycle, and its text.
  void UpdateOffer();
};

}  // namespace game
