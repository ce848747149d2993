#pragma once
// The bank truck's floating label with its watch-an-ad money offer.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class BankTruckManager;

class TitleBankTruck : public engine::Behaviour<TitleBankTruck> {
 public:
  TitleBankTruck();

  BankTruckManager* myBankTruck = nullptr;
  engine::Object* butEarn = nullptr;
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

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
