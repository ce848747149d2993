// The wallet: every spend and earn tests the balance, changes it, stores and flushes it once,
// shows it and tells its dependents; the truck-fee escrow moves in the same flush.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/core/events.h"
#include "game/core/save_keys.h"
#include "game/core/wallet.h"
#include "support/town_builder.h"

using namespace testtown;
using game::Currency;

namespace {

struct WalletTest : CoreTest {
  std::vector<Currency> told;
  void SetUp() override {
    extraScene = [this](engine::World& w, game::GameManager&) {
      game::Channel<game::WalletChanged>(w).Listen("wallet test", [this](const game::WalletChanged& e) {
        told.push_back(e.currency);
      });
    };
  }
};

TEST_F(WalletTest, SpendAndEarnStoreShowAndTellOncePerChange) {
  struct Case {
    Currency currency;
    const char* key;
    const char* start;  // stored before the launch
    bool spend;
    const char* amount;
    bool done;
    const char* balance;  // afterwards, as stored
    const char* counter;  // the text on screen; "" for the spins' hidden counter
  };
  const Case cases[] = {
      {Currency::Money, game::kKeyTotalMoney, "5000", true, "5000", true, "0", "0"},
      {Currency::Money, game::kKeyTotalMoney, "5000", true, "5001", false, "5000", "5.0K"},
      {Currency::Money, game::kKeyTotalMoney, "5000", false, "123456", true, "128456", "128.4K"},
      {Currency::Gold, game::kKeyTotalGold, "30", true, "25", true, "5", "5"},
      {Currency::Gold, game::kKeyTotalGold, "30", true, "31", false, "30", "30"},
      {Currency::Diamond, game::kKeyTotalDiamond, "7", false, "20", true, "27", "27"},
      {Currency::Spins, game::kKeyTotalWheel, "2", true, "1", true, "1", "1"},
      {Currency::Spins, game::kKeyTotalWheel, "0", true, "1", false, "0", ""},
      {Currency::Spins, game::kKeyTotalWheel, "3", true, "-1", false, "3", "3"},  // no count
      {Currency::Spins, game::kKeyTotalWheel, "1", false, "2", true, "3", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.spend ? " spend " : " earn ") + c.amount);
    memory.DeleteAll();
    if (c.currency == Currency::Spins)
      memory.SetInt(c.key, std::stoi(c.start));
    else
      memory.SetString(c.key, c.start);
    memory.Flush();
    Launch();
    told.clear();
    const bool done = c.spend ? gm->wallet().Spend(c.currency, c.amount) : (gm->wallet().Earn(c.currency, c.amount), true);
    EXPECT_EQ(done, c.done);
    // A refused change writes nothing and tells no one.
    EXPECT_EQ(told, c.done ? std::vector<Currency>{c.currency} : std::vector<Currency>{});
    memory.SimulateCrash();  // only what was flushed counts
    const std::string stored = c.currency == Currency::Spins ? std::to_string(memory.GetInt(c.key, -1))
                                                             : memory.GetString(c.key, "?");
    EXPECT_EQ(stored, c.balance);
    engine::Text* counter = c.currency == Currency::Money  ? ui.textTotalMoney
                            : c.currency == Currency::Gold ? ui.textTotalGold
                            : c.currency == Currency::Diamond ? ui.textTotalDiamond
                                                              : ui.textTotalWheel;
    if (*c.counter == '\0')
      EXPECT_TRUE(ui.signAdsSpin->activeSelf());
    else
      EXPECT_EQ(counter->text, c.counter);
  }
}

TEST_F(WalletTest, SpinsStopAtTheLargestCount) {
  memory.SetInt(game::kKeyTotalWheel, INT_MAX - 1);
  memory.Flush();
  Launch();
  gm->wallet().Earn(Currency::Spins, "5");
  EXPECT_EQ(gm->totalWheel, INT_MAX);
}

TEST_F(WalletTest, EscrowMovesWithTheMoneyInOneFlushAndEmptiesOnAnOversizedShare) {
  Launch();
  ASSERT_EQ(gm->totalMoney, "10000");
  EXPECT_FALSE(gm->wallet().SpendIntoEscrow("10001"));
  EXPECT_EQ(gm->moneyOffset, "0");
  ASSERT_TRUE(gm->wallet().SpendIntoEscrow("1000"));
  memory.SimulateCrash();
  EXPECT_EQ(memory.GetString(game::kKeyTotalMoney, "?"), "9000");
  EXPECT_EQ(memory.GetString(game::kKeyMoneyOffset, "?"), "1000");

  gm->wallet().ReleaseEscrow("400");
  EXPECT_EQ(gm->moneyOffset, "600");
  gm->wallet().ReleaseEscrow("700");  // more than is held: emptied, not negative
  memory.SimulateCrash();
  EXPECT_EQ(memory.GetString(game::kKeyMoneyOffset, "?"), "0");
  EXPECT_EQ(gm->totalMoney, "9000");  // the money itself is not touched by a release
}

}  // namespace
