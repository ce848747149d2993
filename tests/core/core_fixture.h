#pragma once
// A small game scene built in code: a GameManager with the wallet texts, the come-back panel,
// the double-income button parts, the tutorial boxes and a camera, on a store and an
// analytics recorder that outlive the world, so a test can quit and launch again on the same
// save. The clock is manual: only the test moves it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/store/memory_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/camera_manager.h"
#include "game/bignum/string_math.h"
#include "game/core/game_manager.h"
#include "game/game.h"

namespace core_test {

inline constexpr int64_t kStartClock = 1'700'000'000;

struct Scene {
  engine::Text* textTotalMoney = nullptr;
  engine::Text* textTotalGold = nullptr;
  engine::Text* textTotalDiamond = nullptr;
  engine::Text* textTotalWheel = nullptr;
  engine::Text* textIncomeMoney = nullptr;
  engine::Text* textLevelFireman = nullptr;
  engine::Text* textMoneyComeBack = nullptr;
  engine::Text* textTimeLeaved = nullptr;
  engine::Text* textX2ComeBack = nullptr;
  engine::Object* signAdsSpin = nullptr;
  engine::Object* boxComeBack = nullptr;
  engine::Button* butX2Diamond = nullptr;
  engine::Button* butX2WatchAd = nullptr;
  engine::Button* butRemoveAd = nullptr;
  engine::Image* cooldownXIncome = nullptr;
  engine::Object* iconAdsXIncome = nullptr;
  engine::Object* textXIncome = nullptr;
  engine::Object* boxConfirmWatchAd = nullptr;
  engine::Object* listButSide = nullptr;
  engine::Object* listButSetting = nullptr;
  engine::Image* imageMusic = nullptr;
  engine::Image* imageSound = nullptr;
  engine::AudioSource* music = nullptr;
  engine::Slider* sliderZoom = nullptr;
  engine::Camera* camera = nullptr;
  engine::Object* cameraRig = nullptr;
  engine::Canvas* canvas = nullptr;
  std::vector<engine::Object*> tutorialBoxes;  // steps 1..19 at 0..18
};

class CoreTest : public ::testing::Test {
 public:
  // Set before Launch to build more of the scene (cities, buildings) inside the same load.
  std::function<void(engine::World&, game::GameManager&)> extraScene;

  engine::SavedStore& store() { return storeOverride_ ? *storeOverride_ : memory_; }
  engine::MemoryStore& memory() { return memory_; }
  void UseStore(engine::SavedStore* s) { storeOverride_ = s; }
  engine::RecordingAnalytics analytics;
  int64_t now = kStartClock;

  std::unique_ptr<engine::World> world;
  engine::ManualClock* clock = nullptr;
  game::GameManager* gm = nullptr;
  Scene ui;

  ~CoreTest() override { Drop(); }

  // Creation: the whole scene is one load, so GameManager wakes up with its fields set.
  void Launch() {
    Drop();
    world = std::make_unique<engine::World>(1);
    world->SetStore(&store());
    world->SetAnalytics(&analytics);
    clock = world->SetClock(std::make_unique<engine::ManualClock>(now));
    ui = Scene{};
    engine::DeferLifecycle batch(*world);
    engine::World& w = *world;

    // The camera object stands on the ground; the camera that renders sits behind and above
    // it, looking down at the tilt the drag expects.
    ui.cameraRig = w.Create("CameraRig");
    auto* cameraManager = ui.cameraRig->AddComponent<game::CameraManager>();
    engine::Object* view = w.Create("Camera", ui.cameraRig);
    const float tilt = game::CameraManager::kGroundTiltDegrees * 3.14159265f / 180;
    view->SetPosition({0, 50 * std::sin(tilt), -50 * std::cos(tilt)});
    view->LookAt({0, 0, 0});
    ui.camera = view->AddComponent<engine::Camera>();

    engine::Object* canvas = w.Create("Canvas");
    ui.canvas = canvas->AddComponent<engine::Canvas>();
    auto text = [&](const char* name, engine::Object* parent = nullptr) {
      return w.Create(name, parent ? parent : canvas)->AddComponent<engine::Text>();
    };
    auto object = [&](const char* name, engine::Object* parent = nullptr) {
      return w.Create(name, parent ? parent : canvas);
    };
    ui.textTotalMoney = text("TotalMoney");
    ui.textTotalGold = text("TotalGold");
    ui.textTotalDiamond = text("TotalDiamond");
    ui.textTotalWheel = text("TotalWheel");
    ui.textIncomeMoney = text("IncomeMoney");
    ui.textLevelFireman = text("LevelFireman");
    ui.signAdsSpin = object("SignAdsSpin");
    ui.butRemoveAd = object("ButRemoveAd")->AddComponent<engine::Button>();
    ui.imageMusic = object("Music")->AddComponent<engine::Image>();
    ui.imageSound = object("Sound")->AddComponent<engine::Image>();
    // Small, in the bottom-left corner: a widget without a rectangle would cover the screen,
    // and a slider follows any press on it.
    engine::Object* slider = object("SliderZoom");
    auto* sliderRect = slider->AddComponent<engine::RectTransform>();
    sliderRect->SetAnchors({0, 0}, {0, 0});
    sliderRect->SetPivot({0, 0});
    sliderRect->SetSizeDelta({4, 4});
    ui.sliderZoom = slider->AddComponent<engine::Slider>();

    ui.boxComeBack = object("BoxComeBack");
    ui.textMoneyComeBack = text("Money", ui.boxComeBack);
    ui.textTimeLeaved = text("TimeLeaved", ui.boxComeBack);
    ui.textX2ComeBack = text("X2Price", ui.boxComeBack);
    ui.butX2Diamond = object("ButX2Diamond", ui.boxComeBack)->AddComponent<engine::Button>();
    ui.butX2WatchAd = object("ButX2WatchAd", ui.boxComeBack)->AddComponent<engine::Button>();
    ui.boxComeBack->SetActive(false);

    engine::Object* xIncome = object("ButXIncome");
    ui.cooldownXIncome = object("Cooldown", xIncome)->AddComponent<engine::Image>();
    ui.cooldownXIncome->object()->SetActive(false);
    ui.iconAdsXIncome = object("IconAds", xIncome);
    ui.textXIncome = object("Label", xIncome);
    ui.boxConfirmWatchAd = object("BoxConfirmWatchAd");
    ui.boxConfirmWatchAd->SetActive(false);

    ui.listButSide = object("SideButtons");
    ui.listButSetting = object("SettingButtons");
    for (int step = 1; step <= 19; ++step) {
      engine::Object* box = object(("Guide" + std::to_string(step)).c_str());
      box->SetActive(false);
      ui.tutorialBoxes.push_back(box);
    }

    engine::Object* audio = w.Create("Audio");
    ui.music = audio->AddComponent<engine::AudioSource>();
    ui.music->loop = true;
    auto* oneShot = w.Create("OneShot", audio)->AddComponent<engine::AudioSource>();

    gm = game::AddGameManager(*w.Create("GameManager"));
    gm->myCamera = cameraManager;
    gm->myCanvas = ui.canvas;
    gm->textTotalMoney = ui.textTotalMoney;
    gm->textTotalGold = ui.textTotalGold;
    gm->textTotalDiamond = ui.textTotalDiamond;
    gm->textTotalWheel = ui.textTotalWheel;
    gm->textIncomeMoney = ui.textIncomeMoney;
    gm->textLevelFireman = ui.textLevelFireman;
    gm->signAdsSpin = ui.signAdsSpin;
    gm->butRemoveAd = ui.butRemoveAd;
    gm->imageMusic = ui.imageMusic;
    gm->imageSound = ui.imageSound;
    gm->sliderZoom = ui.sliderZoom;
    gm->myAudioBackground = ui.music;
    gm->myAudioOneShot = oneShot;
    gm->boxComeBack = ui.boxComeBack;
    gm->textMoneyComeBack = ui.textMoneyComeBack;
    gm->textTimeLeaved = ui.textTimeLeaved;
    gm->textX2ComeBack = ui.textX2ComeBack;
    gm->butX2Diamond = ui.butX2Diamond;
    gm->butX2WatchAd = ui.butX2WatchAd;
    gm->cooldownXIncome = ui.cooldownXIncome;
    gm->iconAdsXIncome = ui.iconAdsXIncome;
    gm->textXIncome = ui.textXIncome;
    gm->boxConfirmWatchAd = ui.boxConfirmWatchAd;
    gm->listButSide = ui.listButSide;
    gm->listButSetting = ui.listButSetting;
    engine::Object** boxes[] = {
        &gm->boxWelcome,         &gm->boxCheckBuilding,   &gm->boxGetRewardA,      &gm->boxCallFirecar,
        &gm->boxTapSpeedUp,      &gm->boxGetRewardB,      &gm->boxGetMoney,        &gm->boxBuildingInfo,
        &gm->boxUseManager,      &gm->boxFindManager,     &gm->boxUpgradeManagerA, &gm->boxUpgradeManagerB,
        &gm->boxUpgradeManagerC, &gm->boxUpgradeManagerD, &gm->boxUpgradeBuildingA, &gm->boxUpgradeBuildingB,
        &gm->boxUpgradeFiremanA, &gm->boxUpgradeFiremanB, &gm->boxUpgradeFiremanC};
    for (int i = 0; i < 19; ++i) *boxes[i] = ui.tutorialBoxes[i];
    if (extraScene) extraScene(w, *gm);
  }

  // Runs frames of dt seconds; the wall clock moves with them.
  void Frames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) {
      world->Frame(dt);
      elapsed_ += dt;
      const int64_t whole = static_cast<int64_t>(elapsed_);
      elapsed_ -= static_cast<double>(whole);
      clock->Advance(whole);
      now = clock->NowLocal();
    }
  }
  void Seconds(float seconds, float dt = 0.25f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  // A normal quit: the game saves, then whatever is pending reaches the disk.
  void Quit() {
    if (!world) return;
    world->ApplicationQuit();
    store().Flush();
    Drop();
  }

  // The process dies: no quit, no flush.
  void CrashWorld() { Drop(); }

  // A record of one building, as the building code appends it while loading.
  game::RunTimeProfit& AddRecord(std::string profit, float totalTime, bool isAuto, bool isRun,
                                 engine::Object* mesh = nullptr) {
    gm->listRunProfit.emplace_back(0.0f, totalTime, isAuto, isRun, std::move(profit), mesh, mesh);
    return gm->listRunProfit.back();
  }

  std::vector<std::string> Sounds() const { return world->audio().ClipsPlayed(); }
  int CountSound(const std::string& clip) const {
    int n = 0;
    for (const std::string& c : Sounds()) n += c == clip;
    return n;
  }
  std::vector<std::string> EventValues(const std::string& name, const std::string& key) const {
    std::vector<std::string> values;
    for (const auto& e : analytics.events())
      if (e.name == name) values.push_back(e.params.count(key) ? e.params.at(key) : "<missing>");
    return values;
  }

 private:
  void Drop() {
    world.reset();  // frees without life-cycle calls, as the app does after a quit
    gm = nullptr;
    clock = nullptr;
    elapsed_ = 0;
  }

  engine::MemoryStore memory_;
  engine::SavedStore* storeOverride_ = nullptr;
  double elapsed_ = 0;
};

}  // namespace core_test
