#pragma once
// The wallet: the one place every spend and earn of money, gold, diamonds and spins goes
// through. Each change tests the balance, changes it, stores the new balance and flushes
// once, refreshes its counter on screen and tells what depends on it (WalletChanged: the
// call button re-checks). The truck-fee escrow moves with the money in the same flush.
//
// The balances stay GameManager's reflected fields (totalMoney, totalGold, totalDiamond,
// totalWheel, moneyOffset), which content and saves name; the wallet is a view on them:
//   if (!gm.wallet().Spend(Currency::Money, price)) return;  // not enough: nothing changed
#include <string>

#include "game/core/events.h"

namespace game {

class GameManager;

class Wallet {
 public:
  // The game's one wallet: GameManager::wallet().

  // Whether the balance covers amount (money strings; spins as a decimal count).
  bool CanPay(Currency currency, const std::string& amount) const;
  // Takes amount when the balance covers it; false, with nothing changed, when it does not.
  bool Spend(Currency currency, const std::string& amount);
  // Adds amount. Spins stop at the largest int instead of wrapping.
  void Earn(Currency currency, const std::string& amount);

  // The truck fee: taken from the money and held in the escrow until the firemen arrive
  // (a fee whose firemen never arrived is given back at the next start). Both balances go
  // to disk in one flush, so a crash can neither refund a fee never taken nor lose one.
  bool SpendIntoEscrow(const std::string& fee);
  // The same for a price that differs from the fee its firemen release as they arrive: the
  // whole price is taken, and only what the firemen will release (at most the price) is held,
  // so the escrow never keeps money that no fireman will take out of it.
  bool SpendIntoEscrow(const std::string& price, const std::string& held);
  // An arriving fireman's share of the fee leaves the escrow for good. A share larger than
  // the escrow (the boost changed while a truck drove) empties it, logged.
  void ReleaseEscrow(const std::string& share);

  // Stores, flushes and shows a balance as it stands, and tells its dependents.
  void Commit(Currency currency);

 private:
  template <class Service>
  friend Service& HeldService(GameManager& game);
  explicit Wallet(GameManager& game) : game_(game) {}
  std::string& Balance(Currency currency);
  GameManager& game_;
};

}  // namespace game
