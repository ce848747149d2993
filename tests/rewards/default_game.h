#pragma once
// The default content loaded into a world on a memory store, past its first frame, with the
// tutorial already done. The rewards are tested on the game as the player gets it.
#include <gtest/gtest.h>

#include <string>

#include "engine/analytics/analytics.h"
#include "engine/content/loader.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/store/memory_store.h"
#include "engine/world.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/game.h"

namespace rewards_test {

inline const std::string kContent = std::string(FIRETOWN_SOURCE_DIR) + "/content";

class DefaultGame : public ::testing::Test {
 protected:
  void SetUp() override {
    store.SetInt(game::kKeyNumberPlayGame, 1);  // not a first launch: no tutorial
    world.SetStore(&store);
    world.SetAnalytics(&analytics);
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    const auto result = engine::LoadScene(world, kContent);
    for (const auto& e : result.errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(result.ok());
    gm = game::GameManager::Of(&world);
    ASSERT_NE(gm, nullptr);
    city = gm->GetCurrentCity();
    ASSERT_NE(city, nullptr);
    Frame();
  }

  void Frame(float dt = 1.0f / 60) { world.Frame(dt); }
  void Run(float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.Frame(dt);
  }
  // One building earns `profit` a cycle, so GetTotalIncome() is that amount.
  void SetIncome(const std::string& profit) {
    ASSERT_FALSE(gm->listRunProfit.empty());
    for (auto& record : gm->listRunProfit) record.isRun = false;
    gm->listRunProfit[0].isRun = true;
    gm->listRunProfit[0].profit = profit;
  }
  // The current city's quests replaced by these.
  void SetQuests(std::vector<game::QuestInfor> quests) { city->listQuest = std::move(quests); }
  static game::QuestInfor Quest(game::TypeQuest type, int idSpecial, int64_t target, int64_t current = 0) {
    game::QuestInfor q;
    q.typeQuest = type;
    q.idSpecial = idSpecial;
    q.targetValue = target;
    q.currentValue = current;
    return q;
  }
  // First roster index whose manager is of that class (-1 for none).
  int FirstOfClass(game::ClassManager c) const {
    for (int i = 0; i < static_cast<int>(gm->listManager.size()); ++i)
      if (gm->listManager[i].classType == c) return i;
    return -1;
  }

  engine::MemoryStore store;
  engine::RecordingAnalytics analytics;
  engine::World world{11};
  game::GameManager* gm = nullptr;
  game::City* city = nullptr;
};

}  // namespace rewards_test
