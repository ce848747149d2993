// Camera and touch input: one finger drags the view across the city, two fingers pinch to
// zoom, a slider and two buttons zoom too, and a short tap speeds the city up for a second.
// The glide and the follow are CameraManager's, after all per-frame updates.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/reward_looks.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"

namespace game {

namespace {

// A press that ends closer than this to where it began is a tap; farther, a drag.
constexpr float kTapPixels = 10;
// The vertical screen motion of a drag becomes motion along the ground; this factor matches
// the tilt of the scene's camera (see camera_manager.h).
constexpr float kDragDepthFactor = 1.75f;

// Panels that take the player's attention: while one is shown the city ignores the finger.
constexpr std::string_view kPanelsThatStopTheCamera[] = {
    "boxConfirmFire", "boxBuildingUpgrade", "boxManagerUpgrade", "boxFiremanUpgrade",
    "boxManagerList", "boxShopLootBox",     "boxSpinWheel",      "boxComeBack",
    "boxConfirmManager", "boxConfirmWatchAd", "boxGlobalMap"};

// Finds those panel fields by their names, so a panel whose field another part of the game
// declares is covered as soon as it exists. The addresses of the fields are kept, not their
// values: the scene may link a panel later.
class PanelFieldFinder : public engine::Reflector {
 public:
  std::vector<engine::Object**> fields;
  void ObjectRef(const char* name, engine::Object*& ref) override {
    for (std::string_view panel : kPanelsThatStopTheCamera)
      if (panel == name) fields.push_back(&ref);
  }
  bool BeginList(const char*, size_t&) override { return false; }
  bool BeginRecord(const char*) override { return false; }
};

engine::Vec3 Flat(engine::Vec2 screen) { return {screen.x, screen.y, 0}; }

// A press on a button or a slider belongs to that control. The zoom slider and buttons, and
// the buttons on the floating building labels, may sit inside the drag area: pressing them
// must not also pan the city or speed it up.
bool PressIsOnControl(engine::World& world, engine::Vec2 at) {
  for (engine::Object* o = engine::UiRaycast(world, at); o != nullptr; o = o->parent()) {
    if (const auto* button = o->GetComponent<engine::Button>(); button != nullptr && button->enabled()) return true;
    if (const auto* slider = o->GetComponent<engine::Slider>(); slider != nullptr && slider->enabled()) return true;
    if (o->GetComponent<engine::Canvas>() != nullptr) return false;
  }
  return false;
}

}  // namespace

void GameManager::RegisterCameraCalls() {
  RegisterCall("SliderZoomChange", &GameManager::SliderZoomChange);
  RegisterCall("ButZoomIn", &GameManager::ButZoomIn);
  RegisterCall("ButZoomOut", &GameManager::ButZoomOut);
  RegisterCall("SetCameraFollow", &GameManager::SetCameraFollow);
  RegisterCall("ClickSpeedUp", &GameManager::ClickSpeedUp);
  RegisterCall("ResetSpeedUp", &GameManager::ResetSpeedUp);
}

bool GameManager::IsCameraBlocked() {
  if (tutorialStep > 0) return true;
  if (!panelsThatStopTheCamera.found) {
    PanelFieldFinder finder;
    Reflect(finder);
    panelsThatStopTheCamera.fields = std::move(finder.fields);
    panelsThatStopTheCamera.found = true;
  }
  for (engine::Object** panel : panelsThatStopTheCamera.fields)
    if (*panel != nullptr && (*panel)->activeInHierarchy()) return true;
  return false;
}

void GameManager::HandleCamera() {
  const engine::Input& input = world()->input();
  // The speed-up step of the tutorial: a release anywhere speeds up, nothing else works.
  if (tutorialStep == 7) {
    if (input.GetMouseButtonUp(0)) ClickSpeedUp();
    return;
  }
  if (IsCameraBlocked()) return;

  if (input.touchCount() >= 2) {
    if (myCamera != nullptr) myCamera->isMovePoint = false;
    isZooming = true;
    const engine::Touch& first = input.GetTouch(0);
    const engine::Touch& second = input.GetTouch(1);
    const float distance = engine::Distance(first.position, second.position);
    if (second.phase == engine::TouchPhase::Began) {
      touchFirst = distance;
    } else if (first.phase == engine::TouchPhase::Moved || second.phase == engine::TouchPhase::Moved) {
      // One step per moving frame however far the fingers went; equal distances zoom in.
      if (distance - touchFirst < 0)
        valueRun = std::min(valueRun + speedZoomTouch, maxZoom);
      else
        valueRun = std::max(valueRun - speedZoomTouch, 0.0f);
      touchFirst = distance;
      ApplyZoom();
    }
  } else if (isZooming && input.touchCount() == 0) {
    // Stored once the last finger is off, not on every step.
    isZooming = false;
    SaveZoom();
  }

  // The drag area leaves out the side-button strip on the left and the bars at the top and
  // the bottom.
  const engine::Screen& screen = world()->screen();
  const engine::Vec2 pointer = input.mousePosition();
  const float height = static_cast<float>(screen.height);
  const bool inDragArea = pointer.x > static_cast<float>(screen.width) / 480 * 50 &&
                          pointer.y > height / 10 && pointer.y < height - height / 10;
  if (!inDragArea) return;
  if (input.GetMouseButtonDown(0) && !PressIsOnControl(*world(), pointer)) EventMouseDown();
  if (input.GetMouseButton(0)) EvenMouseDrag();
  if (input.GetMouseButtonUp(0)) EvenMouseUp();
}

void GameManager::EventMouseDown() {
  if (isZooming) return;
  hit_position = Flat(world()->input().mousePosition());
  if (engine::Object* cameraObject = CameraObject()) camera_position = cameraObject->position();
  isPressCameraFirst = true;
}

void GameManager::EvenMouseDrag() {
  if (isZooming || !isPressCameraFirst) return;
  if (myCamera != nullptr) myCamera->isMovePoint = false;
  current_position = Flat(world()->input().mousePosition());
  LeftMouseDrag();
  isPressCameraMove = engine::Distance(hit_position, current_position) >= kTapPixels;
}

void GameManager::LeftMouseDrag() {
  if (myCamera != nullptr && myCamera->isFollow) return;
  const engine::Camera* camera = GameCamera();
  if (camera == nullptr) return;
  // Both points go through the same camera, so the difference does not depend on where the
  // camera stands now: the view stays pinned under the finger.
  const engine::Vec3 d = camera->ScreenToWorldPoint(current_position) - camera->ScreenToWorldPoint(hit_position);
  SetLimitMove({camera_position.x - d.x, 0, camera_position.z - d.z - kDragDepthFactor * d.y});
}

void GameManager::EvenMouseUp() {
  // A release only counts as a tap after a press in the drag area, not after a press that
  // began on the side buttons or the bars and slid in.
  const bool pressedHere = isPressCameraFirst;
  isPressCameraFirst = false;
  if (isZooming) return;
  const float moved = engine::Distance(hit_position, Flat(world()->input().mousePosition()));
  if (pressedHere && moved < kTapPixels) ClickSpeedUp();
  if (isPressCameraMove) {
    if (engine::Object* cameraObject = CameraObject()) {
      const engine::Vec3 at = cameraObject->position();
      store().SetFloat(KeyPointXLevelMap(indexLevelMap), at.x);
      store().SetFloat(KeyPointZLevelMap(indexLevelMap), at.z);
      store().Flush();
    }
    isPressCameraMove = false;
  }
}

void GameManager::ClickSpeedUp() {
  engine::Log::Info("speed up the fire car");
  // Each tap restarts the one-second window.
  CancelInvoke("ResetSpeedUp");
  speedUpUse = speedUp;
  Invoke("ResetSpeedUp", 1);
  ShowTapRipple(*world(), world()->input().mousePosition());
}

void GameManager::ResetSpeedUp() { speedUpUse = 1; }

void GameManager::SetLimitMove(engine::Vec3 position) {
  engine::Object* cameraObject = CameraObject();
  if (cameraObject == nullptr) return;
  // Zoomed out, the view shows more, so the camera may roam less. The upper limit is tested
  // first; it decides when the narrowed range is empty.
  const float h = 0.5f * valueRun;
  const float v = 1.25f * valueRun;
  float x = position.x;
  float z = position.z;
  if (x > limitXAxis.y - h)
    x = limitXAxis.y - h;
  else if (x < limitXAxis.x + h)
    x = limitXAxis.x + h;
  if (z > limitZAxis.y - v)
    z = limitZAxis.y - v;
  else if (z < limitZAxis.x + v)
    z = limitZAxis.x + v;
  cameraObject->SetPosition({x, 0, z});
}

void GameManager::ApplyZoom() {
  if (engine::Camera* camera = GameCamera()) camera->orthographicSize = minMaxViewCam.x + valueRun;
  if (sliderZoom != nullptr) sliderZoom->SetValueWithoutNotify(maxZoom > 0 ? valueRun / maxZoom : 0);
  if (engine::Object* cameraObject = CameraObject()) SetLimitMove(cameraObject->position());
}

void GameManager::SaveZoom() {
  store().SetFloat(kKeyValueZoomCamera, valueRun);
  store().Flush();
}

void GameManager::SliderZoomChange() {
  if (sliderZoom == nullptr) return;
  valueRun = std::clamp(sliderZoom->value() * maxZoom, 0.0f, std::max(maxZoom, 0.0f));
  ApplyZoom();
  SaveZoom();
}

void GameManager::ButZoomIn() {
  valueRun = std::max(valueRun - 5 * speedZoomTouch, 0.0f);
  ApplyZoom();
  SaveZoom();
}

void GameManager::ButZoomOut() {
  valueRun = std::min(valueRun + 5 * speedZoomTouch, maxZoom);
  ApplyZoom();
  SaveZoom();
}

void GameManager::SetCameraFollow() {
  if (myCamera != nullptr) myCamera->isFollow = !myCamera->isFollow;
}

engine::Vec2 GameManager::WorldToUI(engine::Vec3 worldPos) const {
  const engine::Camera* camera = GameCamera();
  if (camera == nullptr || myCanvas == nullptr) return {};
  const engine::Vec3 viewport = camera->WorldToViewportPoint(worldPos);
  const engine::Vec2 size = myCanvas->size();
  return {viewport.x * size.x - 0.5f * size.x, viewport.y * size.y - 0.5f * size.y};
}

void GameManager::PlaceCameraInCity() {
  auto read = [&](const std::string& key) {
    const float value = store().GetFloat(key, 0);
    if (std::isfinite(value)) return value;
    engine::Log::Warning("saved value '" + key + "' is not a finite number; using the default");
    return 0.0f;
  };
  SetLimitMove({read(KeyPointXLevelMap(indexLevelMap)), 0, read(KeyPointZLevelMap(indexLevelMap))});
}

engine::Object* GameManager::CameraObject() const {
  return myCamera != nullptr ? myCamera->object() : nullptr;
}

}  // namespace game
