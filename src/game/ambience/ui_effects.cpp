#include "game/ambience/ui_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/roads/graph.h"

namespace game {

namespace {

// The pivot point of a rectangle in canvas units: where it is, for the flight.
engine::Vec2 PivotPoint(const engine::RectTransform& rect) {
  const engine::Rect r = rect.CanvasRect();
  return {r.x + r.width * rect.pivot().x, r.y + r.height * rect.pivot().y};
}

// The scale of the rectangles above `object` up to its canvas: a move of its anchored
// position by d moves it on the canvas by d times this.
engine::Vec2 ParentScale(const engine::Object& object) {
  engine::Vec2 scale{1, 1};
  for (const engine::Object* o = object.parent(); o != nullptr && o->GetComponent<engine::Canvas>() == nullptr; o = o->parent()) {
    if (o->GetComponent<engine::RectTransform>() == nullptr) continue;
    scale.x *= std::fabs(o->localScale().x);
    scale.y *= std::fabs(o->localScale().y);
  }
  return scale;
}

}  // namespace

// ---- counting wallet ----

void CountUpAmount::Reflect(engine::Reflector& r) {
  r.Field("counter", counter);
  r.Field("currency", currency);
  r.Field("seconds", seconds);
}

void CountUpAmount::LateUpdate() {
  const GameManager* gm = GameManager::Of(world());
  engine::Text* text = counter != nullptr ? counter : object()->GetComponent<engine::Text>();
  if (gm == nullptr || text == nullptr) return;
  const std::string& balance = currency == 1 ? gm->totalGold : currency == 2 ? gm->totalDiamond : gm->totalMoney;
  if (to_.empty()) to_ = balance;
  if (balance != to_) {
    // A gain counts up from what shows now; a spend shows at once.
    const bool gain = StringMath::NumBigger(balance, to_, false);
    from_ = counting_ ? now_ : to_;
    to_ = balance;
    counting_ = gain && StringMath::NumBigger(to_, from_, false);
    elapsed_ = 0;
  }
  if (!counting_) {
    text->displayText.clear();
    return;
  }
  elapsed_ += world()->time().deltaTime;
  const float k = seconds > 0 ? std::min(1.0f, elapsed_ / seconds) : 1;
  if (k >= 1) {
    counting_ = false;
    text->displayText.clear();
    return;
  }
  // Fast at first, easing into the new value; in thousandths, so any size of amount works.
  const float eased = 1 - (1 - k) * (1 - k) * (1 - k);
  const std::string gap = StringMath::TruSoNguyen(to_, from_);
  const std::string part = StringMath::ChiaSoNguyen(StringMath::NhanSoNguyen(gap, std::to_string(static_cast<int>(eased * 1000))), "1000");
  now_ = StringMath::CongSoNguyen(from_, part);
  text->displayText = ShortAmount(now_, false);
}

// ---- the guide's hole ----

void UiMotion::Reflect(engine::Reflector& r) {
  r.Field("fromOffset", fromOffset);
  r.Field("toOffset", toOffset);
  r.Field("fromAngle", fromAngle);
  r.Field("toAngle", toAngle);
  r.Field("fromScale", fromScale);
  r.Field("toScale", toScale);
  r.Field("delay", delay);
  r.Field("duration", duration);
}

void UiMotion::OnEnable() {
  auto* rect = GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  if (!moving_) home_ = rect->anchoredPosition();
  moving_ = true;
  startTime_ = world()->time().time;
  Apply(0);
}

void UiMotion::OnDisable() {
  if (!moving_) return;
  Apply(1);
  moving_ = false;
  // Back where the content put it, so the next showing starts from the same place.
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(home_);
}

void UiMotion::Update() {
  if (!moving_) return;
  const double age = world()->time().time - startTime_ - delay;
  Apply(duration > 0 ? engine::Clamp01(static_cast<float>(age / duration)) : 1.0f);
}

void UiMotion::Apply(float t) {
  auto* rect = GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  // Ease out with a small overshoot ("back"): things spring into place.
  const float s = 1.4f, u = t - 1;
  const float e = t >= 1 ? 1 : 1 + (s + 1) * u * u * u + s * u * u;
  rect->SetAnchoredPosition(home_ + fromOffset + (toOffset - fromOffset) * e);
  const float scale = fromScale + (toScale - fromScale) * e;
  object()->SetLocalScale({scale, scale, 1});
  object()->SetLocalRotation(engine::Quat::Euler(0, 0, fromAngle + (toAngle - fromAngle) * e));
}

void TutorialFocus::Reflect(engine::Reflector& r) {
  r.Field("target", target);
  r.Field("padding", padding);
  r.Field("frame", frame);
  r.Field("hand", hand);
  r.Field("handGap", handGap);
  r.Field("bubble", bubble);
}

void TutorialFocus::LateUpdate() {
  auto* hole = object()->GetComponent<engine::RectTransform>();
  engine::Object* parent = object()->parent();
  if (hole == nullptr || parent == nullptr) return;
  // Looked up afresh each frame (only while the box shows): rows are remade and renamed.
  engine::Object* found = target.empty() ? nullptr : world()->Find(target);
  auto place = [&](engine::Vec2 at, engine::Vec2 size) {
    for (engine::RectTransform* r : {hole, frame}) {
      if (r == nullptr) continue;
      r->SetAnchors({0, 0}, {0, 0});
      r->SetPivot({0, 0});
      r->SetAnchoredPosition(at);
      r->SetSizeDelta(size);
    }
  };
  if (found == nullptr || found->isDying() || !found->activeInHierarchy()) {
    place({0, 0}, {0, 0});
    return;
  }
  // Screen pixels to the parent's own units, from its lower-left corner.
  const engine::Rect want = engine::UiScreenRect(*found);
  const engine::Rect box = engine::UiScreenRect(*parent);
  const engine::Vec2 k = engine::UiPixelsPerUnit(*parent);
  if (k.x <= 0 || k.y <= 0) return;
  const engine::Vec2 at{(want.x - box.x) / k.x - padding, (want.y - box.y) / k.y - padding};
  const engine::Vec2 size{want.width / k.x + 2 * padding, want.height / k.y + 2 * padding};
  place(at, size);
  const engine::Vec2 room = engine::UiLocalSize(*parent);
  // What the bubble must keep clear of: the hole, and the hand once it is placed.
  float clearBottom = at.y, clearTop = at.y + size.y;
  if (hand != nullptr) {
    const engine::Vec2 h = hand->sizeDelta();  // unturned: the finger along its height
    const bool above = at.y + size.y + handGap + h.y <= room.y;
    const float centreY = above ? at.y + size.y + handGap + h.y * 0.5f : at.y - handGap - h.y * 0.5f;
    hand->SetAnchors({0, 0}, {0, 0});
    hand->SetPivot({0.5f, 0.5f});
    hand->SetAnchoredPosition({at.x + size.x * 0.5f, centreY});
    hand->object()->SetLocalRotation(engine::Quat::Euler(0, 0, above ? 180.0f : 0.0f));
    clearBottom = std::min(clearBottom, centreY - h.y * 0.5f);
    clearTop = std::max(clearTop, centreY + h.y * 0.5f);
  }
  if (bubble != nullptr) {
    // The content's place (anchored at the parent's centre), unless it overlaps.
    const engine::Vec2 b = bubble->sizeDelta();
    const float centre = room.y * bubble->anchorMin().y + bubble->anchoredPosition().y + b.y * (0.5f - bubble->pivot().y);
    const float gap = 16;
    if (centre + b.y * 0.5f > clearBottom - gap && centre - b.y * 0.5f < clearTop + gap) {
      const float aboveCentre = clearTop + gap + b.y * 0.5f, belowCentre = clearBottom - gap - b.y * 0.5f;
      const float moved = aboveCentre + b.y * 0.5f <= room.y ? aboveCentre : belowCentre;
      bubble->SetAnchoredPosition({bubble->anchoredPosition().x, bubble->anchoredPosition().y + moved - centre});
    }
  }
}

// ---- badge ----

ShowBadgeEffect::ShowBadgeEffect() { RegisterCall("SetMove", &ShowBadgeEffect::SetMove); }

void ShowBadgeEffect::Reflect(engine::Reflector& r) {
  r.Field("pointMe", pointMe);
  r.Field("pointTarget", pointTarget);
  r.Field("iconBadge", iconBadge);
  r.Field("speedMove", speedMove);
}

void ShowBadgeEffect::CallStart(const std::string& iconBadgeShow) {
  pointMe = GetComponent<engine::RectTransform>();
  if (iconBadge != nullptr) iconBadge->sprite = iconBadgeShow;
  if (auto* animator = GetComponent<engine::Animator>()) {
    animator->Play("Show", 0, 0);
    waitShow = true;
  } else {
    SetMove();
  }
}

void ShowBadgeEffect::SetMove() {
  waitShow = false;
  if (auto* animator = GetComponent<engine::Animator>()) animator->Play("Hide", 0, 0);
  mesMove = true;
  // The slot is the rectangle of the game's badge picture; the content's own target stays
  // when the game has none.
  const GameManager* gm = GameManager::Of(world());
  if (gm != nullptr && gm->iconBadge != nullptr)
    if (auto* slot = gm->iconBadge->GetComponent<engine::RectTransform>()) pointTarget = slot;
}

void ShowBadgeEffect::Update() {
  if (waitShow) {
    // The end of "Show" starts the flight, as the clip's event would.
    const auto* animator = GetComponent<engine::Animator>();
    if (animator == nullptr || animator->CurrentClip(0) != "Show" || animator->NormalizedTime(0) >= 1) SetMove();
    return;
  }
  if (!mesMove || pointMe == nullptr || pointTarget == nullptr) return;
  const engine::Vec2 from = PivotPoint(*pointMe);
  const engine::Vec2 to = PivotPoint(*pointTarget);
  const engine::Vec2 step = to - from;
  const float distance = engine::Length(step);
  const float reach = speedMove * world()->time().deltaTime;
  const engine::Vec2 moved = distance <= reach || distance <= 0 ? step : step * (reach / distance);
  // In canvas units, whatever the scale of the container the badge was copied under.
  const engine::Vec2 scale = ParentScale(*pointMe->object());
  if (scale.x == 0 || scale.y == 0) return;
  pointMe->SetAnchoredPosition(pointMe->anchoredPosition() + engine::Vec2{moved.x / scale.x, moved.y / scale.y});
  engine::Vec3 flat = pointMe->object()->localPosition();
  flat.z = 0;
  pointMe->object()->SetLocalPosition(flat);
  if (engine::Distance(PivotPoint(*pointMe), to) > 0.1f) return;
  mesMove = false;
  GameManager* gm = GameManager::Of(world());
  if (gm != nullptr && gm->iconBadge != nullptr && iconBadge != nullptr) gm->iconBadge->sprite = iconBadge->sprite;
  world()->Destroy(object());
}

// ---- jerk ----

PlayJerking::PlayJerking() { RegisterCall("PlayJerk", &PlayJerking::PlayJerk); }

void PlayJerking::Reflect(engine::Reflector& r) { r.Field("myAni", myAni); }

void PlayJerking::ScheduleJerk() { Invoke("PlayJerk", static_cast<float>(world()->random().Range(30, 60))); }

void PlayJerking::OnEnable() {
  CancelInvoke("PlayJerk");
  ScheduleJerk();
}

void PlayJerking::PlayJerk() {
  if (myAni != nullptr && myAni->object() != nullptr && myAni->object()->activeInHierarchy())
    myAni->Play("Jerking", 0, 0);
  ScheduleJerk();
}

// ---- self-hiding ----

DisableMe::DisableMe() { RegisterCall("DisableMeNow", &DisableMe::DisableMeNow); }

void DisableMe::DisableMeNow() { object()->SetActive(false); }

// ---- frame counter ----

void ShowFPS::Reflect(engine::Reflector& r) { r.Field("fpsText", fpsText); }

void ShowFPS::Update() {
  // Real frames: a paused game (time scale 0) still shows its frame rate.
  deltaTime += (world()->time().unscaledDeltaTime - deltaTime) * 0.1f;
  if (fpsText == nullptr || !(deltaTime > 0)) return;
  fpsText->text = "FPS: " + GeneralFloatText(std::ceil(1.0f / deltaTime));
}

// ---- shadows ----

void ShadowDistance::Reflect(engine::Reflector& r) { r.Field("shadowDistance", shadowDistance); }

void ShadowDistance::Awake() { world()->screen().shadowDistance = shadowDistance; }

}  // namespace game
