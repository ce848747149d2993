// Input snapshots, UI hit testing and clicks through the input step, the camera's
// conversions, and the small audio and animation models.
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/ui.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Input injected between frames is queued, and a finger changes phase at most once per frame.
// Began and the move collapse into the first frame, so it reports x = 110. The end waits for the
// second frame, where the delta is 120 - 110 = 10. The finger is dropped in the third.
TEST(Input, OnePhaseChangePerFrameAndTouchDrivesThePointer) {
  World world;
  InputInjector& in = world.injector();
  in.TouchBegin(0, {100, 200});
  in.TouchMove(0, {110, 200});
  in.TouchEnd(0, {120, 200});  // same frame as the press: shows next frame
  world.Frame(0.016f);
  const Input& input = world.input();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{110, 200}));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  world.Frame(0.016f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{10, 0}));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  world.Frame(0.016f);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButtonUp(0));

  // A second finger does not move the pointer; a held finger reads as stationary.
  in.TouchBegin(0, {10, 10});
  // The first frame reports both fingers as Began. The second, with nothing injected, turns them
  // Stationary. The pointer stays with finger 0 at (10, 10).
  in.TouchBegin(1, {50, 50});
  world.Frame(0.016f);
  world.Frame(0.016f);
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.mousePosition(), (Vec2{10, 10}));

  // One KeyPress carries both the press and the release. The release is held back a frame, so a
  // press always lasts long enough for GetKeyDown to see it.
  in.KeyPress(Key::Escape);
  world.Frame(0.016f);
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  world.Frame(0.016f);
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKeyUp(Key::Escape));
}

struct Panel : Behaviour<Panel> {
  int clicks = 0;
  // Handlers refer to the method by this string, so it must match the name pushed in SetUp
  // exactly.
  Panel() { RegisterCall("ButOpen", &Panel::ButOpen); }
  void ButOpen() { ++clicks; }
};

// A 720 × 1280 canvas on a 360 × 640 screen (scale 0.5), a full-screen backdrop and two
// overlapping buttons.
struct UiFixture : ::testing::Test {
  World world;
  Object* canvas = nullptr;
  Button* lower = nullptr;
  Button* upper = nullptr;
  Panel* panel = nullptr;
  int lowerClicks = 0;

  // Positions are offsets from the parent's centre, in canvas units, because the anchors are left
  // at their defaults. The Image gives the box something for a ray to hit.
  Object* Box(const char* name, Object* parent, Vec2 pos, Vec2 size) {
    Object* o = world.Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    o->AddComponent<Image>();
    return o;
  }
  void SetUp() override {
    world.screen().width = 360;
    world.screen().height = 640;
    canvas = world.Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Zero size with anchors from (0, 0) to (1, 1) stretches the backdrop over the whole canvas.
    Object* backdrop = Box("Backdrop", canvas, {}, {});
    auto* rt = backdrop->GetComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // With rays on, the backdrop would count as UI everywhere, and the checks that expect no UI at
    // (10, 10) would fail.
    backdrop->GetComponent<Image>()->raycastTarget = false;
    // Lower covers canvas x 260 to 460 and Upper 360 to 560, so they share 360 to 460. Tests use x
    // = 410 for the overlap and x = 280 for Lower alone.
    lower = Box("Lower", backdrop, {0, 0}, {200, 100})->AddComponent<Button>();
    lower->onClick = [this] { ++lowerClicks; };
    upper = Box("Upper", backdrop, {100, 0}, {200, 100})->AddComponent<Button>();
    panel = world.Create("Logic")->AddComponent<Panel>();
    // Upper is wired by object and method name while Lower uses a plain callback, so both ways of
    // handling a click are exercised.
    upper->handlers.push_back({panel, "ButOpen"});
  }
  // Canvas point -> screen point.
  Vec2 Screen(Vec2 canvasPoint) { return canvasPoint * 0.5f; }
  // Both events are queued at once, but the release only shows in the following frame, so a tap
  // needs two frames to become a click.
  void Tap(Vec2 screen) {
    world.injector().PointerDown(screen);
    world.injector().PointerUp(screen);
    world.Frame(0.016f);
    world.Frame(0.016f);
  }
};

TEST_F(UiFixture, RectanglesFollowAnchorsPivotAndCanvasScale) {
  Rect r = upper->object()->GetComponent<RectTransform>()->ScreenRect();
  // Centre of the canvas (360, 640) + 100 to the right, 200 × 100 canvas units, at scale 0.5.
  EXPECT_FLOAT_EQ(r.x, (360 + 100 - 100) * 0.5f);
  // Screen y of the lower edge: the centre at 640 less half the height of 100, halved by the
  // scale, gives 295.
  EXPECT_FLOAT_EQ(r.y, (640 - 50) * 0.5f);
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 50);
  EXPECT_EQ(canvas->GetComponent<Canvas>()->size(), (Vec2{720, 1280}));
}

TEST_F(UiFixture, TopmostButtonWinsAndClicksRunHandlers) {
  Vec2 overlap = Screen({360 + 50, 640});  // both buttons cover it; Upper is the later sibling
  Vec2 lowerOnly = Screen({360 - 80, 640});
  EXPECT_EQ(UiHitTest(world, overlap), upper);
  EXPECT_EQ(UiHitTest(world, lowerOnly), lower);
  EXPECT_EQ(UiHitTest(world, Screen({10, 10})), nullptr);

  Tap(overlap);
  EXPECT_EQ(panel->clicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  Tap(lowerOnly);
  EXPECT_EQ(lowerClicks, 1);

  // A disabled-for-input button on top still blocks the one below.
  upper->interactable = false;
  EXPECT_EQ(UiHitTest(world, overlap), nullptr);
  Tap(overlap);
  EXPECT_EQ(lowerClicks, 1);
  EXPECT_EQ(panel->clicks, 1);
  // Hidden objects take no rays.
  upper->object()->SetActive(false);
  EXPECT_EQ(UiHitTest(world, overlap), lower);
}

TEST_F(UiFixture, PressAndReleaseMustBeOnTheSameButtonAndPointerOverUiIsReported) {
  world.injector().PointerDown(Screen({360 - 80, 640}));
  world.Frame(0.016f);
  EXPECT_TRUE(lower->pressed());
  EXPECT_TRUE(world.input().IsPointerOverUi());
  // The new position has only the backdrop under it, which takes no rays, so the press is dropped
  // without a click and the pointer is no longer over UI.
  world.injector().PointerUp(Screen({10, 10}));  // released off the button
  world.Frame(0.016f);
  EXPECT_FALSE(lower->pressed());
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_FALSE(world.input().IsPointerOverUi());

  // The argument below is the finger's id, 3, and not its index in the touch list, which would be
  // 0.
  world.injector().TouchBegin(3, Screen({360 + 150, 640}));
  world.Frame(0.016f);
  EXPECT_TRUE(world.input().IsPointerOverUi(3));
}

// The pointer rests while the UI under it changes: the cached answer follows each change
// of the scene's structure and of the screen, with no input at all.
TEST_F(UiFixture, PointerOverUiFollowsTheSceneUnderAStillPointer) {
  Vec2 rest = Screen({360 - 80, 640});  // on Lower
  world.injector().PointerMove(rest);
  world.Frame(0.016f);
  ASSERT_TRUE(world.input().IsPointerOverUi());
  // The cases run in order and each starts from the scene the previous one left, so reordering
  // them changes the expected answers.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool over;
  };
  // Filled by the case that adds a box and read by the one that destroys it, which is why the
  // changes capture by reference.
  Object* extra = nullptr;
  Case cases[] = {
      {"hidden", [&] { lower->object()->SetActive(false); }, false},
      {"shown", [&] { lower->object()->SetActive(true); }, true},
      {"image and button disabled",
       [&] {
         // Both components have to go. The later case that enables only the button expects a hit
         // again while the image is still disabled.
         lower->object()->GetComponent<Image>()->SetEnabled(false);
         lower->SetEnabled(false);
       },
       false},
      {"a new box on top", [&] { extra = Box("Extra", canvas, {-80, 0}, {40, 40}); }, true},
      {"the box destroyed", [&] { world.Destroy(extra); }, false},
      {"button enabled", [&] { lower->SetEnabled(true); }, true},
      {"the screen grew: Lower moved away from the pointer",
       [&] {
         // The scale becomes 1440 / 720 = 2, so Lower now covers screen x 520 to 920 and y 1180 to
         // 1380, while the pointer is still at (140, 320).
         world.screen().width = 1440;
         world.screen().height = 2560;
       },
       false},
  };
  for (const Case& c : cases) {
    c.change();
    world.Frame(0.016f);
    world.Frame(0.016f);  // a destruction lands at the end of the first frame
    EXPECT_EQ(world.input().IsPointerOverUi(), c.over) << c.what;
  }
}

TEST_F(UiFixture, APinchThatStartsOnAButtonDoesNotClickIt) {
  Vec2 onLower = Screen({360 - 80, 640});
  world.injector().TouchBegin(0, onLower);
  world.Frame(0.016f);
  EXPECT_TRUE(lower->pressed());
  // A second finger cancels the press at once. Lifting finger 0 over Lower later finds no pressed
  // button, so nothing is clicked.
  world.injector().TouchBegin(1, onLower + Vec2{40, 0});
  world.Frame(0.016f);
  EXPECT_FALSE(lower->pressed());
  world.injector().TouchEnd(1, onLower + Vec2{40, 0});
  world.injector().TouchEnd(0, onLower);
  world.Frame(0.016f);
  // The ended touches must be gone before the next tap, or it would not count as a one-finger
  // gesture.
  world.Frame(0.016f);
  EXPECT_EQ(lowerClicks, 0);
  Tap(onLower);  // a one-finger tap still clicks
  EXPECT_EQ(lowerClicks, 1);
}

TEST_F(UiFixture, SliderFollowsThePointer) {
  Object* o = Box("Zoom", canvas, {0, -400}, {400, 40});
  auto* slider = o->AddComponent<Slider>();
  // Outside the slider's 0 to 1 range, so a callback that never ran cannot pass for a real value.
  float notified = -1;
  slider->onValueChanged = [&](float v) { notified = v; };
  // The slider covers canvas x 160 to 560, which is screen x 80 to 280, so its left end is at (80,
  // 120).
  Vec2 left = Screen({360 - 200, 640 - 400});
  world.injector().PointerDown(left + Vec2{50, 0});  // a quarter of 200 screen pixels
  world.Frame(0.016f);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(notified, 0.25f, 1e-4f);
  // This is 300 pixels past the right end. The held slider keeps following the pointer outside its
  // rectangle, and the value is clamped to 1.
  world.injector().PointerMove(left + Vec2{500, 0});
  world.Frame(0.016f);
  EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST(Camera, WorldScreenViewportRoundTripAndGroundPicking) {
  World world;
  world.screen().width = 720;
  world.screen().height = 1280;
  Object* rig = world.Create("Camera");
  rig->SetLocalPosition({0, 20, -20});
  rig->SetLocalRotation(Quat::Euler(45, 0, 0));  // looks down at the origin
  auto* camera = rig->AddComponent<Camera>();
  // This is half the visible height: 20 world units fill 1280 pixels. Half the width is 10 * 720 /
  // 1280 = 5.625 units.
  camera->orthographicSize = 10;
  EXPECT_EQ(world.mainCamera(), camera);

  Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 360, 1e-2f);
  EXPECT_NEAR(centre.y, 640, 1e-2f);
  // The points lie at different depths, some off the ground, so the round trip only works if the z
  // of the converted point keeps the distance from the camera.
  for (Vec3 p : {Vec3{3, 0, 4}, Vec3{-5, 0, 1}, Vec3{0, 2, -3}}) {
    Vec3 s = camera->WorldToScreenPoint(p);
    Vec3 back = camera->ScreenToWorldPoint(s);
    EXPECT_NEAR(Distance(back, p), 0, 1e-3f);
    Vec3 v = camera->WorldToViewportPoint(p);
    EXPECT_NEAR(Distance(camera->ViewportToWorldPoint(v), p), 0, 1e-3f);
  }
  auto ground = camera->ScreenPointToGround({centre.x + 72, centre.y});
  ASSERT_TRUE(ground.has_value());
  EXPECT_NEAR(ground->y, 0, 1e-4f);
  // The pitch does not shorten the horizontal axis, so 72 of 720 pixels is a tenth of the
  // 11.25-unit width, or 1.125 units.
  EXPECT_NEAR(ground->x, 72 / 720.0f * 2 * 10 * (720.0f / 1280.0f), 1e-3f);
  EXPECT_TRUE(camera->IsVisible(Vec3{0, 0, 0}));
  EXPECT_FALSE(camera->IsVisible(Vec3{100, 0, 0}));
  EXPECT_TRUE(camera->IsVisible(Bounds{{6, 0, 0}, {2, 1, 2}}));  // straddles the right edge

  // From a height of 20 a level ray runs parallel to the ground, so the result is empty, not some
  // far point.
  rig->SetLocalRotation(Quat::Identity());  // level: never meets the ground
  EXPECT_FALSE(camera->ScreenPointToGround({360, 640}).has_value());
}

TEST(AudioAnimation, SourcesRecordWhatPlaysAndAnimatorAdvancesClips) {
  World world;
  // The length decides when isPlaying turns false: a frame of 0.6 s outlasts this 0.5 s clip.
  world.audio().SetClipLength("tap", 0.5f);
  auto* source = world.Create("Sound")->AddComponent<AudioSource>();
  source->clip = "tap";
  source->Play();
  // A one-shot goes into the same history as Play, after it and with its own volume.
  source->PlayOneShot("cash", 0.5f);
  EXPECT_TRUE(source->isPlaying());
  world.Frame(0.6f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(world.audio().ClipsPlayed(), (std::vector<std::string>{"tap", "cash"}));
  EXPECT_FLOAT_EQ(world.audio().history().back().volume, 0.5f);

  auto* animator = world.Create("Fireman")->AddComponent<Animator>();
  // Run lasts 2 s and loops, while JumpB lasts 1 s and does not. The speed of 1 given for Run is
  // replaced by SetClipSpeed below.
  animator->clips = {{"Run", 2, 1, true}, {"JumpB", 1, 1, false}};
  animator->transitions = {{"Cheer", "JumpB", 0}};
  animator->Play("Run");
  animator->SetClipSpeed("Run", 2);
  world.Frame(0.1f);  // Start
  world.Frame(0.5f);
  EXPECT_EQ(animator->CurrentClip(), "Run");
  // The first frame's time counts too: (0.1 + 0.5) s at speed 2 over a 2 s clip gives 0.6.
  EXPECT_NEAR(animator->NormalizedTime(), 0.1f * 2 / 2 + 0.5f * 2 / 2, 1e-4f);
  // A matching transition switches the clip inside this call, without waiting for a frame, and
  // uses up the trigger.
  animator->SetTrigger("Cheer");
  EXPECT_EQ(animator->CurrentClip(), "JumpB");
  EXPECT_FALSE(animator->IsTriggerSet("Cheer"));
  world.Frame(3);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1);  // one-off clips stop at the end
  // No transition listens for this trigger, so it stays set.
  animator->SetTrigger("Wave");
  EXPECT_TRUE(animator->IsTriggerSet("Wave"));
}

}  // namespace
