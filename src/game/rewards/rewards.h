#pragma once
// The rewards: claiming a finished quest (the card and the pay-out), the loot-box shop and
// the wheel buttons, the offline earnings offered on the come-back panel (and their doubling
// with diamonds or an advertisement), and the timed double income.
//
// Its state stays in GameManager's fields (moneyComeBack, timeLeaved, isXIncome,
// containQuestReward, boxShopLootBox, ...), which content, saves and the dump name; the
// rewards are a view on them, like the wallet:
//   Rewards::Of(*gm).ClaimQuest(0);
// GameManager keeps the handler names content binds (ShowBoxComeBack, ButXIncome,
// ButSpinWheel, ...) and the steps the game's sequence runs (ComputeOfflineEarnings,
// RunTimeXIncome), and hands them here.
#include <string>

namespace engine {
class Button;
}

namespace game {

class GameManager;

class Rewards {
 public:
  // The game's one Rewards, made with it and held by its world (core/held_service.h).
  static Rewards& Of(GameManager& game);

  // Saves the claim, then pays the quest's reward to the wallet or the roster while its card
  // shows for two seconds; a claimed quest or an index naming none pays nothing.
  void ClaimQuest(int indexQuest);

  void ButShopLootBox();
  // Opens the wheel with a spin in hand, else offers one for an advertisement.
  void ButSpinWheel();

  // What the buildings that collect by themselves earned while the game was away (at most
  // an hour), from the stored leave time.
  void ComputeOfflineEarnings();
  void ShowBoxComeBack();
  // "1 hour ", "2 minutes 5 seconds ": one word per unit, singular for one.
  static std::string ConvertTimeToShow(int secondInput);
  void ButCloseBoxComeBack();  // pays the amount once
  void ButX2DiamondComeBack();
  void ButX2WatchAdComeBack();
  void RewardX2ComeBack();  // nothing once the amount was collected

  // Coming back from the background: what the automatic buildings earned meanwhile is
  // offered as at a launch (added to an amount not yet collected); an absence under a minute
  // is paid straight into the wallet, without a box.
  void OfferOfflineEarningsOnResume();

  void ButXIncome();  // offers double income for an advertisement, unless it runs
  void RewardXIncome();
  void RunTimeXIncome();  // each frame: the double income's time left
  // The double income's time left, kept across a relaunch: saved when it starts, when the
  // game pauses or quits and when it ends; read back on the first frame.
  void SaveTimeXIncome();
  void LoadTimeXIncome();

 private:
  template <class Service>
  friend Service& HeldService(GameManager& game);
  explicit Rewards(GameManager& game) : game_(game) {}
  void ShowMoneyComeBack();
  void TurnXIncomeOn(float secondsLeft);
  void ShowTimeLeftXIncome();
  void DoubleComeBack(engine::Button* used, engine::Button* other);
  GameManager& game_;
};

}  // namespace game
