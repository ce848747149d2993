#pragma once
// The shared watch-an-ad offer panel: it describes the offer that GameManager::typeReward
// names; confirming starts a rewarded video and closes the panel. While no video is loaded
// the panel says so (textNotLoaded) and confirming keeps it open, rather than closing on
// nothing.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class GameManager;

// Opens the panel on every WatchAdOfferOpened (GameManager::OpenWatchAdOffer). Idempotent.
void ListenForWatchAdOffers(GameManager& game);

class BoxConfirmWatchAd : public engine::Behaviour<BoxConfirmWatchAd> {
 public:
  BoxConfirmWatchAd();

  engine::Image* iconReward = nullptr;
  engine::Text* textReward = nullptr;
  engine::Text* textDetail = nullptr;
  engine::Object* textNotLoaded = nullptr;  // "no video yet" line, shown while none is loaded
  // Offer pictures (sprites).
  std::string typeLootBox, typeGold, typeDiamond, typeSpin, typeXIncome, typeGoldTruck, typeMoney;

  // Lays the panel out for the current offer code; valueReward is the amount some offers show.
  // An unknown code leaves the panel as it is.
  void CallStart(const std::string& valueReward);
  // Starts the rewarded video and closes the panel; with no video loaded it keeps the panel
  // open with its message.
  void ButConfirm();
  void Update() override;
  void ButCloseBox();

  void Reflect(engine::Reflector& r) override;

 private:
  // Shows the "no video yet" line when no video is loaded; returns whether one is.
  bool ShowVideoState();
};

}  // namespace game
