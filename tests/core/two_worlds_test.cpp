// Two games in one process, each on its own content and save: every world finds its own
// GameManager, hears only its own facts, pays and stores only into its own save, and runs its
// own frames, while the other goes on. Nothing to reset between them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/analytics/analytics.h"
#include "engine/content/loader.h"
#include "engine/registry.h"
#include "engine/store/memory_store.h"
#include "engine/world.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/game.h"

namespace {

using game::Currency;
using game::GameManager;

struct Game {
  engine::MemoryStore store;
  engine::RecordingAnalytics analytics;
  std::unique_ptr<engine::World> world;
  GameManager* gm = nullptr;
  int walletFacts = 0;

  Game(uint32_t seed, const std::string& content, const std::string& money) {
    store.SetInt(game::kKeyNumberPlayGame, 1);  // no tutorial
    store.SetString(game::kKeyTotalMoney, money);
    store.Flush();
    world = std::make_unique<engine::World>(seed);
    world->SetStore(&store);
    world->SetAnalytics(&analytics);
    const auto result = engine::LoadScene(*world, content);
    for (const auto& e : result.errors) ADD_FAILURE() << e.ToString();
    gm = GameManager::Of(world.get());
    game::Channel<game::WalletChanged>(*world).Listen("test", [this](const game::WalletChanged&) { ++walletFacts; });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0f / 60);
  }
};

TEST(TwoWorlds, RunSideBySideOnTheirOwnContentAndSavesWithoutSeeingEachOther) {
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  Game town(1, std::string(FIRETOWN_SOURCE_DIR) + "/content", "5000");
  Game small(2, std::string(FIRETOWN_SOURCE_DIR) + "/tests/core/content", "777");
  ASSERT_NE(town.gm, nullptr);
  ASSERT_NE(small.gm, nullptr);
  ASSERT_NE(town.gm, small.gm);
  // The second is its own world's game, not "a second GameManager in the scene".
  EXPECT_EQ(town.gm->world(), town.world.get());
  EXPECT_EQ(small.gm->world(), small.world.get());
  EXPECT_NE(town.gm->listLevelMap.size(), small.gm->listLevelMap.size()) << "the two contents should differ";
  EXPECT_EQ(town.gm->totalMoney, "5000");
  EXPECT_EQ(small.gm->totalMoney, "777");

  // Both first frames run, interleaved.
  for (int i = 0; i < 30; ++i) {
    town.Frames(1);
    small.Frames(1);
  }
  EXPECT_TRUE(town.gm->isStartGame);
  EXPECT_TRUE(small.gm->isStartGame);

  // A payment in one world changes, stores and tells only that world.
  town.walletFacts = small.walletFacts = 0;
  ASSERT_TRUE(town.gm->wallet().Spend(Currency::Money, "1000"));
  EXPECT_EQ(town.gm->totalMoney, "4000");
  EXPECT_EQ(town.store.GetString(game::kKeyTotalMoney, ""), "4000");
  EXPECT_EQ(small.gm->totalMoney, "777");
  EXPECT_EQ(small.store.GetString(game::kKeyTotalMoney, ""), "777");
  EXPECT_EQ(town.walletFacts, 1);
  EXPECT_EQ(small.walletFacts, 0);
  small.gm->wallet().Earn(Currency::Gold, "5");
  EXPECT_EQ(small.walletFacts, 1);
  EXPECT_EQ(town.walletFacts, 1);
  EXPECT_EQ(town.gm->totalGold, "0");

  // A fact with listeners in both worlds (the ads' offer panel) reaches only the world that
  // states it.
  ASSERT_NE(town.gm->boxConfirmWatchAd, nullptr);
  town.gm->OpenWatchAdOffer(game::kOfferFreeGold, "100");
  EXPECT_TRUE(town.gm->boxConfirmWatchAd->activeSelf());
  EXPECT_EQ(town.gm->typeReward, game::kOfferFreeGold);
  EXPECT_EQ(small.gm->typeReward, game::kOfferFreeLootBox);
  if (small.gm->boxConfirmWatchAd != nullptr) {
    EXPECT_FALSE(small.gm->boxConfirmWatchAd->activeSelf());
  }

  // One world gone, the other plays on and still finds its game.
  town.world.reset();
  EXPECT_EQ(GameManager::Of(small.world.get()), small.gm);
  small.Frames(60);
  small.gm->wallet().Earn(Currency::Money, "3");
  EXPECT_EQ(small.store.GetString(game::kKeyTotalMoney, ""), "780");
}

}  // namespace
