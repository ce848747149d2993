// Camera and touch input on a 720 × 1280 screen: pinch zoom, the drag area, taps that speed up,
// drags that move and store the camera place, the limits narrowed by the zoom, the panel and
// tutorial guards, and the glide and follow of the camera object.
#include <gtest/gtest.h>

#include "game/cities/level_map.h"
#include "game/dump.h"
#include "support/town_builder.h"

using namespace testtown;
using engine::Vec2;
using engine::Vec3;
using game::GameManager;

namespace {

constexpr Vec2 kCentre{360, 640};

class CameraTest : public CoreTest {
 public:
  engine::InputInjector& in() { return world->injector(); }

  // A launch past the tutorial, in a city 100 × 100 around the origin.
  void Start() {
    store().SetInt("NumberPlayGame", 1);
    Launch();
    gm->limitXAxis = {-50, 50};
    gm->limitZAxis = {-50, 50};
    Frames(1);
  }
  Vec3 CameraAt() const { return ui.cameraRig->position(); }

  void Tap(Vec2 at) {
    in().TouchBegin(0, at);
    Frames(1);
    in().TouchEnd(0, at);
    Frames(1);
  }
  void Drag(std::vector<Vec2> points) {
    in().TouchBegin(0, points.front());
    Frames(1);
    for (size_t i = 1; i < points.size(); ++i) {
      in().TouchMove(0, points[i]);
      Frames(1);
    }
    in().TouchEnd(0, points.back());
    Frames(1);
  }
};

TEST_F(CameraTest, PinchStepsBySpeedZoomTouchPerMovingFrameAndStoresWhenTheLastFingerLifts) {
  Start();
  gm->speedZoomTouch = 0.5f;
  in().TouchBegin(0, {300, 640});
  in().TouchBegin(1, {420, 640});
  Frames(1);
  EXPECT_TRUE(gm->isZooming);
  EXPECT_FLOAT_EQ(gm->valueRun, 0);

  // Closer by 2 pixels, then by 40: one step out each.
  in().TouchMove(0, {302, 640});
  Frames(1);
  in().TouchMove(1, {380, 640});
  Frames(1);
  EXPECT_FLOAT_EQ(gm->valueRun, 1);
  Frames(3);  // fingers held still: no step
  EXPECT_FLOAT_EQ(gm->valueRun, 1);
  EXPECT_FLOAT_EQ(ui.camera->orthographicSize, gm->minMaxViewCam.x + 1);
  EXPECT_FLOAT_EQ(ui.sliderZoom->value(), 0.1f);

  // Both fingers slide sideways, keeping their distance: counts as spreading, a step in.
  in().TouchMove(0, {312, 640});
  in().TouchMove(1, {390, 640});
  Frames(1);
  EXPECT_FLOAT_EQ(gm->valueRun, 0.5f);
  in().TouchMove(1, {600, 640});
  Frames(1);
  in().TouchMove(1, {700, 640});
  Frames(1);
  EXPECT_FLOAT_EQ(gm->valueRun, 0);  // not below 0
  EXPECT_FALSE(store().HasKey("ValueZoomCamera"));

  // Closing all the way stops at the widest view.
  for (int i = 0; i < 30; ++i) {
    in().TouchMove(1, {690.0f - 10 * i, 640});
    Frames(1);
  }
  EXPECT_FLOAT_EQ(gm->valueRun, gm->maxZoom);

  // One finger lifted: still zooming, the other finger cannot drag, nothing stored yet.
  in().TouchEnd(1, {390, 640});
  Frames(2);
  EXPECT_TRUE(gm->isZooming);
  const Vec3 before = CameraAt();
  in().TouchMove(0, {312, 400});
  Frames(2);
  EXPECT_EQ(CameraAt(), before);
  EXPECT_FALSE(store().HasKey("ValueZoomCamera"));

  in().TouchEnd(0, {312, 400});
  Frames(2);
  EXPECT_FALSE(gm->isZooming);
  EXPECT_FLOAT_EQ(store().GetFloat("ValueZoomCamera", -1), gm->maxZoom);
  EXPECT_FALSE(store().IsDirty("ValueZoomCamera"));
  EXPECT_FLOAT_EQ(gm->speedUpUse, 1);  // the lifts were no tap
}

TEST_F(CameraTest, PressesOutsideTheDragAreaNeitherDragNorTap) {
  Start();
  // The left strip is 720 / 480 × 50 = 75 px wide; the bands are 128 px high.
  for (Vec2 at : {Vec2{74, 640}, Vec2{75, 640}, Vec2{360, 1160}, Vec2{360, 120}}) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    Tap(at);
    EXPECT_FLOAT_EQ(gm->speedUpUse, 1);
    Drag({at, at + Vec2{0, 5}, {at.x, at.y < 640 ? at.y + 2 : at.y - 2}});
    EXPECT_EQ(CameraAt(), Vec3{});
  }
  Tap({76, 640});  // just inside
  EXPECT_FLOAT_EQ(gm->speedUpUse, gm->speedUp);
}

TEST_F(CameraTest, ATapSpeedsUpForOneSecondAndEachTapRenewsIt) {
  Start();
  in().TouchBegin(0, kCentre);
  Frames(1);
  in().TouchEnd(0, kCentre + Vec2{6, 7});  // 9.2 px away: still a tap
  Frames(1);
  EXPECT_FLOAT_EQ(gm->speedUpUse, gm->speedUp);
  EXPECT_FALSE(store().HasKey("PointXLevelMap0"));
  Frames(54);  // 0.9 s
  EXPECT_FLOAT_EQ(gm->speedUpUse, gm->speedUp);
  Frames(8);
  EXPECT_FLOAT_EQ(gm->speedUpUse, 1);

  // A second tap half a second after the first: 1.5 s of speed-up in all.
  Tap(kCentre);
  const double first = world->time().time;
  Frames(28);
  Tap(kCentre);  // released 30 frames after the first
  double endedAt = 0;
  for (int i = 0; i < 200 && endedAt == 0; ++i) {
    Frames(1);
    if (gm->speedUpUse == 1) endedAt = world->time().time;
  }
  EXPECT_NEAR(endedAt - first, 1.5, 0.02);
}

TEST_F(CameraTest, DraggingMovesTheViewUnderTheFingerAndStoresThePlace) {
  Start();
  const Vec2 from = kCentre;
  const Vec2 to = kCentre + Vec2{-150, 200};
  const auto groundUnder = [&](Vec2 screen) { return *ui.camera->ScreenPointToGround(screen); };
  const Vec3 grabbed = groundUnder(from);
  Drag({from, from + Vec2{-50, 60}, from + Vec2{-100, 130}, to});
  // The ground point that was under the finger is under it still.
  const Vec3 now = groundUnder(to);
  EXPECT_NEAR(now.x, grabbed.x, 0.02);
  EXPECT_NEAR(now.z, grabbed.z, 0.02);
  EXPECT_FLOAT_EQ(CameraAt().y, 0);
  EXPECT_FLOAT_EQ(gm->speedUpUse, 1);
  EXPECT_FLOAT_EQ(store().GetFloat("PointXLevelMap0", -1), CameraAt().x);
  EXPECT_FLOAT_EQ(store().GetFloat("PointZLevelMap0", -1), CameraAt().z);
  EXPECT_FALSE(store().IsDirty("PointXLevelMap0"));
  EXPECT_FALSE(gm->isPressCameraMove);
}

TEST_F(CameraTest, DraggingAwayAndBackIsATapAndStoresNoPlace) {
  Start();
  Drag({kCentre, kCentre + Vec2{120, 0}, kCentre + Vec2{4, 0}});
  EXPECT_FLOAT_EQ(gm->speedUpUse, gm->speedUp);
  EXPECT_FALSE(store().HasKey("PointXLevelMap0"));
  EXPECT_FALSE(gm->isPressCameraMove);
}

TEST_F(CameraTest, FollowBlocksDraggingUntilSwitchedOff) {
  Start();
  engine::Object* truck = world->Create("Truck");
  gm->myCamera->SetTargetFollow(truck);  // the truck stands where the camera is
  Drag({kCentre, kCentre + Vec2{100, 100}});
  EXPECT_EQ(CameraAt(), Vec3{});
  world->Destroy(truck);
  Frames(1);
  EXPECT_TRUE(gm->myCamera->isFollow);  // the truck gone, still following: still blocked
  Drag({kCentre, kCentre + Vec2{100, 100}});
  EXPECT_EQ(CameraAt(), Vec3{});
  gm->SetCameraFollow();
  EXPECT_FALSE(gm->myCamera->isFollow);
  Drag({kCentre, kCentre + Vec2{100, 100}});
  EXPECT_NE(CameraAt(), Vec3{});
}

TEST_F(CameraTest, FollowSmoothsTowardsTheTargetInsideTheLimits) {
  Start();
  engine::Object* truck = world->Create("Truck");
  truck->SetPosition({80, 0, 10});  // beyond the x limit
  gm->myCamera->SetTargetFollow(truck);
  Frames(240);
  EXPECT_NEAR(CameraAt().x, 50, 0.05);  // the city limit, without the zoom margin
  EXPECT_NEAR(CameraAt().z, 10, 0.05);
}

TEST_F(CameraTest, TheZoomNarrowsTheLimits) {
  Start();
  gm->valueRun = gm->maxZoom;  // 10: x range 10 narrower, z range 25 narrower
  gm->SetLimitMove({1000, 7, 1000});
  EXPECT_EQ(CameraAt(), (Vec3{45, 0, 37.5f}));
  gm->SetLimitMove({-1000, 0, -1000});
  EXPECT_EQ(CameraAt(), (Vec3{-45, 0, -37.5f}));
  gm->SetLimitMove({3, 0, -4});
  EXPECT_EQ(CameraAt(), (Vec3{3, 0, -4}));
  // A range narrowed to nothing (0 + 5 above 4 - 5): the upper limit is tested first.
  gm->limitXAxis = {0, 4};
  gm->SetLimitMove({2, 0, 0});
  EXPECT_FLOAT_EQ(CameraAt().x, -1);
  gm->SetLimitMove({-20, 0, 0});
  EXPECT_FLOAT_EQ(CameraAt().x, 5);
}

TEST_F(CameraTest, ZoomButtonsAndSliderApplyAndStore) {
  Start();
  gm->SetLimitMove({50, 0, 50});
  gm->ButZoomOut();
  EXPECT_FLOAT_EQ(gm->valueRun, 5);
  EXPECT_FLOAT_EQ(ui.camera->orthographicSize, 25);
  EXPECT_FLOAT_EQ(ui.sliderZoom->value(), 0.5f);
  EXPECT_EQ(CameraAt(), (Vec3{47.5f, 0, 43.75f}));  // pulled back inside the narrowed limits
  EXPECT_FLOAT_EQ(store().GetFloat("ValueZoomCamera", -1), 5);
  EXPECT_FALSE(store().IsDirty("ValueZoomCamera"));
  gm->ButZoomOut();
  gm->ButZoomOut();
  EXPECT_FLOAT_EQ(gm->valueRun, 10);
  gm->ButZoomIn();
  EXPECT_FLOAT_EQ(gm->valueRun, 5);
  gm->ButZoomIn();
  gm->ButZoomIn();
  EXPECT_FLOAT_EQ(gm->valueRun, 0);
  ui.sliderZoom->SetValueWithoutNotify(0.3f);
  EXPECT_TRUE(gm->SendCall("SliderZoomChange"));
  EXPECT_FLOAT_EQ(gm->valueRun, 3);
  EXPECT_FLOAT_EQ(store().GetFloat("ValueZoomCamera", -1), 3);
  for (const char* name : {"ButZoomIn", "ButZoomOut", "SetCameraFollow"}) EXPECT_TRUE(gm->HasCall(name));
}

TEST_F(CameraTest, EachCityKeepsItsOwnCameraPlace) {
  std::vector<game::LevelMap*> cities;
  extraScene = [&](engine::World& w, GameManager& g) {
    for (int c = 0; c < 2; ++c) {
      engine::Object* cityObject = w.Create("City" + std::to_string(c));
      auto* city = cityObject->AddComponent<game::LevelMap>();
      city->limitXAxis = {-30, 30};
      city->limitZAxis = {-20, 20};
      g.listLevelMap.push_back(cityObject);
      cities.push_back(city);
    }
  };
  store().SetInt("NumberPlayGame", 1);
  store().SetInt("IndexLevelMap", 1);
  store().SetFloat("PointXLevelMap1", 7);
  store().SetFloat("PointZLevelMap1", -99);  // outside: clamped
  store().SetFloat("PointXLevelMap0", 1);
  Launch();
  EXPECT_EQ(CameraAt(), (Vec3{7, 0, -20}));
  Frames(1);
  Drag({kCentre, kCentre + Vec2{-60, 0}, kCentre + Vec2{-120, 0}});
  EXPECT_FLOAT_EQ(store().GetFloat("PointXLevelMap1", 0), CameraAt().x);
  EXPECT_NE(CameraAt().x, 7);
  EXPECT_FLOAT_EQ(store().GetFloat("PointXLevelMap0", 0), 1);  // the other city's is untouched
}

TEST_F(CameraTest, ShownPanelsStopTheCamera) {
  Start();
  engine::Object* GameManager::*panels[] = {
      &GameManager::boxComeBack,    &GameManager::boxConfirmWatchAd, &GameManager::boxManagerUpgrade,
      &GameManager::boxFiremanUpgrade, &GameManager::boxManagerList, &GameManager::boxShopLootBox,
      &GameManager::boxSpinWheel,   &GameManager::boxConfirmManager, &GameManager::boxGlobalMap,
      &GameManager::boxConfirmFire, &GameManager::boxBuildingUpgrade};
  for (auto field : panels) {
    if (gm->*field == nullptr) gm->*field = world->Create("Panel");
    engine::Object* panel = gm->*field;
    panel->SetActive(true);
    Drag({kCentre, kCentre + Vec2{100, 0}});
    Tap(kCentre);
    EXPECT_EQ(CameraAt(), Vec3{}) << panel->name();
    EXPECT_FLOAT_EQ(gm->speedUpUse, 1) << panel->name();
    panel->SetActive(false);
  }
  // A panel of another screen that is not listed does not stop it.
  gm->boxWelcome->SetActive(true);
  Tap(kCentre);
  EXPECT_FLOAT_EQ(gm->speedUpUse, gm->speedUp);
}

TEST_F(CameraTest, TutorialStepSevenOnlyLetsAReleaseSpeedUp) {
  Start();
  gm->tutorialStep = 7;
  Drag({{40, 640}, {40, 700}});  // in the left strip, and moving: still a release
  EXPECT_FLOAT_EQ(gm->speedUpUse, gm->speedUp);
  Frames(70);
  Drag({kCentre, kCentre + Vec2{100, 100}});
  EXPECT_EQ(CameraAt(), Vec3{});
  in().TouchBegin(0, {300, 640});
  in().TouchBegin(1, {420, 640});
  Frames(1);
  in().TouchMove(1, {380, 640});
  Frames(1);
  EXPECT_FALSE(gm->isZooming);
  EXPECT_FLOAT_EQ(gm->valueRun, 0);
  in().TouchEnd(0, {300, 640});
  in().TouchEnd(1, {380, 640});
  Frames(70);

  // Every other step: the camera ignores input, releases included.
  gm->tutorialStep = 3;
  Tap(kCentre);
  Drag({kCentre, kCentre + Vec2{100, 100}});
  EXPECT_FLOAT_EQ(gm->speedUpUse, 1);
  EXPECT_EQ(CameraAt(), Vec3{});
}

TEST_F(CameraTest, GlideReachesItsPointOrGivesUpAfterTwoSeconds) {
  Start();
  gm->myCamera->MoveToPosition({20, 5, -10});  // the height is the ground's
  EXPECT_TRUE(gm->myCamera->isMovePoint);
  Frames(90);
  EXPECT_FALSE(gm->myCamera->isMovePoint);
  EXPECT_EQ(CameraAt(), (Vec3{20, 0, -10}));

  // Beyond the limits it cannot arrive: it stops after two seconds, inside.
  gm->myCamera->MoveToPosition({200, 0, 0});
  Frames(119);
  EXPECT_TRUE(gm->myCamera->isMovePoint);
  Frames(3);
  EXPECT_FALSE(gm->myCamera->isMovePoint);
  EXPECT_FLOAT_EQ(CameraAt().x, 50);

  // Already there: nothing starts. A drag or a pinch ends a glide.
  gm->myCamera->MoveToPosition(CameraAt() + Vec3{0, 0, 0.04f});
  EXPECT_FALSE(gm->myCamera->isMovePoint);
  gm->myCamera->MoveToPosition({0, 0, 0});
  Drag({kCentre, kCentre + Vec2{30, 0}});
  EXPECT_FALSE(gm->myCamera->isMovePoint);
  gm->myCamera->MoveToPosition({-20, 0, 0});
  in().TouchBegin(0, {300, 640});
  in().TouchBegin(1, {420, 640});
  Frames(1);
  EXPECT_FALSE(gm->myCamera->isMovePoint);
}

TEST_F(CameraTest, WorldToUIIsRelativeToTheCanvasCentre) {
  Start();
  const Vec3 middle = *ui.camera->ScreenPointToGround(kCentre);
  const Vec2 atMiddle = gm->WorldToUI(middle);
  EXPECT_NEAR(atMiddle.x, 0, 1e-3);
  EXPECT_NEAR(atMiddle.y, 0, 1e-3);
  const Vec3 corner = *ui.camera->ScreenPointToGround({720, 1280});
  const Vec2 atCorner = gm->WorldToUI(corner);
  EXPECT_NEAR(atCorner.x, 360, 0.05);
  EXPECT_NEAR(atCorner.y, 640, 0.05);
}

TEST_F(CameraTest, DumpShowsTheCameraAndTheSpeedUp) {
  Start();
  gm->ButZoomOut();
  Tap(kCentre);
  const nlohmann::json dump = game::DumpGame(*world);
  EXPECT_EQ(dump["speedUpUse"], 5);
  EXPECT_EQ(dump["camera"]["valueRun"], 5);
  EXPECT_EQ(dump["camera"]["orthographicSize"], 25);
  EXPECT_EQ(dump["camera"]["position"], (nlohmann::json{0, 0, 0}));
  EXPECT_EQ(dump["camera"]["isFollow"], false);
  EXPECT_EQ(dump["camera"]["isMovePoint"], false);
  EXPECT_EQ(dump["camera"]["isZooming"], false);
}

}  // namespace

namespace {

// A button or slider inside the drag area takes its press: no pan, no speed-up.
TEST_F(CameraTest, PressesOnControlsInTheDragAreaAreTheControls) {
  Start();
  engine::Object* canvas = ui.canvas->object();
  auto place = [&](const char* name, Vec2 centre) {
    engine::Object* o = world->Create(name, canvas);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition(centre);
    rect->SetSizeDelta({100, 100});
    o->AddComponent<engine::Image>();
    return o;
  };
  int clicks = 0;
  auto* button = place("ButZoomOut", {600, 640})->AddComponent<engine::Button>();
  button->onClick = [&] { ++clicks; };
  Tap({600, 640});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(gm->speedUpUse, 1);
  button->interactable = false;  // a greyed button is still not the city
  Tap({600, 640});
  EXPECT_FLOAT_EQ(gm->speedUpUse, 1);

  place("Slider", {600, 300})->AddComponent<engine::Slider>();
  Drag({{600, 300}, {560, 360}, {500, 400}});
  EXPECT_EQ(CameraAt(), Vec3{});
  EXPECT_FALSE(store().HasKey("PointXLevelMap0"));

  // A label image without a control does not stop the camera.
  place("Label", {360, 640});
  Tap(kCentre);
  EXPECT_FLOAT_EQ(gm->speedUpUse, gm->speedUp);
}

}  // namespace
