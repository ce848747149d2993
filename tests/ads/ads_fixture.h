#pragma once
// The core test scene plus the ad controller, the shared offer panel and a local ad network
// whose loads resolve at the next frame, so a test drives every ad path frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "core/core_fixture.h"
#include "engine/ads/ad_network.h"
#include "engine/log.h"
#include "game/ads/ad_controller.h"
#include "game/ads/box_confirm_watch_ad.h"
#include "game/cities/level_map.h"

namespace ads_test {

class AdsTest : public core_test::CoreTest {
 public:
  engine::LocalAdNetwork network{{.loadSeconds = 0, .rewardedSeconds = 10, .interstitialSeconds = 3}};
  game::AdController* ads = nullptr;
  game::BoxConfirmWatchAd* box = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* textReward = nullptr;
  engine::Text* textDetail = nullptr;
  // Designer switches for the next launch.
  bool useBanner = true;
  bool useInter = true;
  bool blockAds = false;
  game::LevelMap* city = nullptr;  // the one city

  AdsTest() {
    extraScene = [this](engine::World& w, game::GameManager& gm) {
      ads = w.Create("Ads")->AddComponent<game::AdController>();
      // A city to load: the interstitial comes with every city load.
      engine::Object* cityObject = w.Create("City0");
      city = cityObject->AddComponent<game::LevelMap>();
      gm.listLevelMap = {cityObject};
      ads->bannerAndroid = "banner-a";
      ads->bannerIOS = "banner-i";
      ads->interAnroid = "inter-a";
      ads->rewardAndroid = "reward-a";
      ads->useBanner = useBanner;
      ads->useInter = useInter;
      ads->blockAds = blockAds;
      box = gm.boxConfirmWatchAd->AddComponent<game::BoxConfirmWatchAd>();
      icon = w.Create("Icon", gm.boxConfirmWatchAd)->AddComponent<engine::Image>();
      textReward = w.Create("Reward", gm.boxConfirmWatchAd)->AddComponent<engine::Text>();
      textDetail = w.Create("Detail", gm.boxConfirmWatchAd)->AddComponent<engine::Text>();
      box->iconReward = icon;
      box->textReward = textReward;
      box->textDetail = textDetail;
      box->typeLootBox = "LootBox";
      box->typeGold = "Gold";
      box->typeDiamond = "Diamond";
      box->typeSpin = "Spin";
      box->typeXIncome = "X2";
      box->typeGoldTruck = "GoldTruck";
      box->typeMoney = "Money";
    };
  }
  ~AdsTest() override {
    world.reset();  // the controller lets go of the network before the network goes
  }

  // Launch and the first frame: the controller's first loads resolve on the frame after.
  void Start() {
    Launch();
    world->SetAds(&network);
    Frames(2);
  }
  engine::RewardBasedVideoAd& video() { return network.rewardBasedVideo(); }
  bool Showing() const { return network.overlay().showing; }
  // Confirms the offer on show and watches the video to its end, then closes it.
  void WatchToTheEnd() {
    box->ButConfirm();
    Seconds(11);
    network.CloseOverlay();
    Frames(1);
  }
};

}  // namespace ads_test
