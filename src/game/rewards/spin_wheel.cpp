/*
 * Runs the prize wheel from opening to pay-out. CallStart deals a prize onto the segments, a tap
 * draws the stop and starts the SpinTheWheel routine, and the routine takes the spin from the
 * wallet and raises mesReward once the wheel rests. Update then pays the segment in codeResult and
 * lets taps through again, so the next tap deals afresh or closes the panel. The pointer only
 * reads the wheel's angle and has no part in choosing the prize, and the light ring runs on its
 * own timer, restarted with each deal.
 */
#include "game/rewards/spin_wheel.h"

#include <cstdint>

#include <algorithm>
#include <string>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/city.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/rewards.h"
#include "game/staff/staff_roster.h"

namespace game {

namespace {

// Stored as plain ints in typePrize and drawn by number in DealSegment, so the values must stay 0
// to 3 without gaps.
enum PrizeKind { kManager = 0, kMoney = 1, kGold = 2, kDiamond = 3 };

// Adds to the current city's quests of one kind that `counts` picks; saves each one changed
// and refreshes the quest list once.
template <class Counts>
void CountQuests(GameManager& gm, TypeQuest kind, int64_t amount, Counts counts) {
  City* city = gm.GetCurrentCity();
  if (city == nullptr) return;
  bool changed = false;
  for (int j = 0; j < static_cast<int>(city->listQuest.size()); ++j) {
    QuestInfor& quest = city->listQuest[j];
    // The caller's test decides whether a finished quest still counts. With BelowTarget, a quest
    // at 90 of 100 that gains 50 goes to 140 and is then left alone.
    if (quest.typeQuest != kind || !counts(quest)) continue;
    quest.currentValue += amount;
    city->SaveQuest(j);
    changed = true;
  }
  if (changed) Emit(*gm.world(), QuestsChanged{});
}

// Looks at the value before the addition, so the last gain may carry a quest past its target.
bool BelowTarget(const QuestInfor& quest) { return quest.currentValue < quest.targetValue; }

// A dealt amount is always a plain decimal of a few digits; anything else counts as nothing.
int64_t SmallAmount(const std::string& value) {
  // Eighteen digits fit in an int64_t whatever they are, so with the digit check the conversion
  // below cannot throw. An empty string passes all_of, hence the separate test for it.
  const bool digits = std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (value.empty() || value.size() > 18 || !digits) return 0;
  return std::stoll(value);
}

}  // namespace

// ---- the rewards' wheel button (rewards.h), and GameManager's name for it ----------------

void Rewards::ButSpinWheel() {
  game_.PlayOneShot(game_.clipButtonTap);
  // Holding a spin is enough to open the wheel; nothing is taken here. SpinTheWheel takes it when
  // the wheel stops, so opening and closing the panel costs nothing.
  if (game_.totalWheel > 0) {
    engine::Object* panel = game_.boxSpinWheel;
    BoxSpinWheel* box = panel != nullptr ? panel->GetComponent<BoxSpinWheel>() : nullptr;
    if (box == nullptr) {
      engine::Log::Warning("ButSpinWheel: the scene has no BoxSpinWheel panel");
      return;
    }
    // The prizes are dealt before the panel is shown, so it does not appear with the previous
    // deal.
    box->CallStart();
    SetShown(panel, true);
  } else {
    game_.OpenWatchAdOffer(kOfferWheelSpin, "");
  }
}

void GameManager::ButSpinWheel() { Rewards::Of(*this).ButSpinWheel(); }

// ---- BoxSpinWheel -------------------------------------------------------------------------

BoxSpinWheel::BoxSpinWheel() {
  RegisterCall("ButtonDown", &BoxSpinWheel::ButtonDown);
  RegisterCall("ButtonUp", &BoxSpinWheel::ButtonUp);
  RegisterCall("TapScene", &BoxSpinWheel::TapScene);
  RegisterCall("ButCloseBox", &BoxSpinWheel::ButCloseBox);
}

void BoxSpinWheel::Reflect(engine::Reflector& r) {
  r.Field("textStatus", textStatus);
  r.Field("borderWheel", borderWheel);
  r.Field("contentWheel", contentWheel);
  r.Field("containResult", containResult);
  r.Field("imgResult", imgResult);
  r.Field("defaultSprite", defaultSprite);
  r.Field("moneyPackA", moneyPackA);
  r.Field("moneyPackB", moneyPackB);
  r.Field("moneyPackC", moneyPackC);
  r.Field("moneyPackD", moneyPackD);
  r.Field("goldPackA", goldPackA);
  r.Field("goldPackB", goldPackB);
  r.Field("goldPackC", goldPackC);
  r.Field("goldPackD", goldPackD);
  r.Field("diamondPackA", diamondPackA);
  r.Field("diamondPackB", diamondPackB);
  r.Field("diamondPackC", diamondPackC);
  r.Field("diamondPackD", diamondPackD);
  r.Field("prize", prize);
  r.Field("listPrize", listPrize);
  r.Field("animationCurves", animationCurves);
}

float BoxSpinWheel::WheelAngle() const { return contentWheel != nullptr ? contentWheel->localRotation().ToEuler().z : 0; }

// Sets an absolute angle about z rather than adding to the current one, so rounding does not build
// up over the frames of a spin.
void BoxSpinWheel::SetWheelAngle(float degrees) {
  if (contentWheel != nullptr) contentWheel->SetLocalRotation(engine::Quat::Euler(0, 0, degrees));
}

// Turns the angle into a stop and the stop into a segment. With 7 stops of 51 degrees, 130 gives
// 2.55, plus 0.5 is 3.05, so stop 3; 355 gives 7.46, so 7, which wraps to stop 0. Before the first
// CallStart anglePerItem is 0 and the result is -1.
int BoxSpinWheel::SegmentUnderPointer() const {
  const int stops = static_cast<int>(prize.size());
  if (stops == 0 || anglePerItem <= 0) return -1;
  // The stop nearest to the wheel's angle; stops past the last one wrap round.
  const int stop = static_cast<int>(WheelAngle() / anglePerItem + 0.5f) % stops;
  return prize[stop];
}

// Brings the panel back to its state before a spin, both when it opens and when a tap follows a
// paid prize while spins are left. The wheel keeps the angle it last stopped at.
void BoxSpinWheel::CallStart() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  if (gm->volumeMusic == 1 && gm->myAudioBackground != nullptr) {
    gm->myAudioBackground->CrossFade(gm->clipSpinWheel, 0.5f);  // the city's tune gives way quickly
  }
  openDone = false;
  allowTap = true;
  // Drops a prize still waiting for Update, which would otherwise pay the old codeResult out of
  // the new deal.
  mesReward = false;
  if (textStatus != nullptr) {
    textStatus->color = engine::Color::White();
    textStatus->text = "Tap to SPIN";
  }
  SetShown(imgResult, true);
  SetSprite(imgResult, defaultSprite);
  SetShown(containResult, false);
  if (BlinkLightWheel* ring = borderWheel != nullptr ? borderWheel->GetComponent<BlinkLightWheel>() : nullptr)
    ring->CallStart();
  spinning = false;
  // Whole degrees per stop, as the stop table is laid out (7 stops: 51).
  anglePerItem = prize.empty() ? 0.0f : static_cast<float>(360 / static_cast<int>(prize.size()));
  // The three lists are indexed together by segment, so they are emptied together before the new
  // deal.
  typePrize.clear();
  indexPrize.clear();
  valuePrize.clear();
  // Going up from 0 matters: DealSegment appends, and entry i has to land at index i.
  for (int i = 0; i < static_cast<int>(listPrize.size()); ++i) DealSegment(i);
}

// Draws one prize and shows it on the segment. Whichever kind is drawn, exactly one entry goes
// onto each of the three lists; a path that skipped one would shift the prizes of the segments
// after it. A segment without its image or text is still dealt.
void BoxSpinWheel::DealSegment(int segment) {
  GameManager& gm = *GameManager::Of(world());
  engine::Random& random = world()->random();
  engine::Object* item = listPrize[segment];
  engine::Image* image = item != nullptr && item->Child(1) != nullptr ? item->Child(1)->GetComponent<engine::Image>() : nullptr;
  engine::Text* text = item != nullptr && item->Child(2) != nullptr ? item->Child(2)->GetComponent<engine::Text>() : nullptr;

  // The upper bound of Range is not drawn, so this gives 0 to 3, each a PrizeKind.
  int kind = random.Range(0, 4);
  if (kind == kManager && gm.listManager.empty()) {
    engine::Log::Warning("BoxSpinWheel: the roster is empty; a manager segment pays money instead");
    kind = kMoney;
  }
  // Stored after the empty-roster fallback, so the pay-out sees the kind really dealt.
  typePrize.push_back(kind);
  switch (kind) {
    case kManager: {
      const int e = random.Range(0, static_cast<int>(gm.listManager.size()));
      // One to four levels. For a manager still locked the number is stored too, but the segment
      // reads "NEW" and the pay-out just unlocks.
      const int n = random.Range(1, 5);
      indexPrize.push_back(e);
      valuePrize.push_back(std::to_string(n));
      const ManagerCharacter& manager = gm.listManager[e];
      SetSprite(image, manager.iconHeadNoBG);
      SetText(text, manager.unlocked ? PlusCount(n, "level", "levels") : "NEW");
      break;
    }
    case kMoney: {
      indexPrize.push_back(0);
      static const char* const kFactors[] = {"10", "20", "50", "100"};
      const std::string* packs[] = {&moneyPackA, &moneyPackB, &moneyPackC, &moneyPackD};
      const int factor = random.Range(0, 4);
      // The amount is fixed at the deal from the total income of that moment, and kept as a string
      // because it can outgrow an int64_t. A later change of income does not alter a prize already
      // on the wheel.
      const std::string amount = StringMath::NhanSoNguyen(gm.GetTotalIncome(), kFactors[factor]);
      valuePrize.push_back(amount);
      SetSprite(image, *packs[factor]);
      SetText(text, ShortAmount(amount, true));
      break;
    }
    default: {
      const bool gold = kind == kGold;
      indexPrize.push_back(0);
      const int level = std::max(gm.levelFireman, 0);
      // The cap grows with the level, up to level 100 for gold and level 50 for diamonds.
      const int cap = gold ? gm.maxGoldReward * std::min(level, 100) : gm.maxDiamondReward * std::min(level, 50);
      const int v = GameManager::RoundNumber(random.Range(gold ? 50 : 10, cap));
      valuePrize.push_back(std::to_string(v));
      SetText(text, ShortAmount(std::to_string(v), false));
      const std::string& a = gold ? goldPackA : diamondPackA;
      const std::string& b = gold ? goldPackB : diamondPackB;
      const std::string& c = gold ? goldPackC : diamondPackC;
      const std::string& d = gold ? goldPackD : diamondPackD;
      const float capF = static_cast<float>(cap);
      // The picture shows which quarter of the cap the amount falls in. With a cap of 1000, 760
      // shows pack d, while 750 is not above the limit and shows c; 500 shows b and 250 shows a.
      if (v > engine::RoundToInt(0.75f * capF)) SetSprite(image, d);
      else if (v > engine::RoundToInt(0.5f * capF)) SetSprite(image, c);
      else if (v > engine::RoundToInt(0.25f * capF)) SetSprite(image, b);
      else SetSprite(image, a);
      break;
    }
  }
}

void BoxSpinWheel::ButtonDown() { startEffect = true; }

void BoxSpinWheel::ButtonUp() {
  startEffect = false;
  // The tap counts on release, not on press.
  TapScene();
}

// One tap handler for the whole panel. Before a spin it starts the wheel; after the pay-out it
// deals again or, with no spins left, closes. The tap that deals again does not also spin, so the
// new prizes can be seen first.
void BoxSpinWheel::TapScene() {
  if (!allowTap) return;
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  if (openDone) {
    if (gm->totalWheel <= 0) ButCloseBox();
    else CallStart();
    return;
  }
  // A spin is paid from the wallet when the wheel stops; with none owned there is nothing
  // to pay it with, so the wheel does not turn (the wallet never goes below zero).
  if (gm->totalWheel <= 0 || prize.empty()) return;
  // Locks taps and closing until the prize is paid; Update or HandleBonus lifts the lock.
  allowTap = false;
  SetShown(containResult, true);
  SetShown(imgResult, false);
  timeStay = 0.5f;
  SetText(textStatus, "Spinning the wheel!");
  // 0.5 times 3 is 1.5, which rounds to 2, the timeSpin that ClickSpin receives.
  ClickSpin(engine::RoundToInt(timeStay * 3));
}

void BoxSpinWheel::ClickSpin(int timeSpin) {
  // A second call during a turn must not draw again: itemNumber would change while the wheel is
  // still heading for the earlier stop.
  if (spinning) return;
  if (GameManager::Of(world()) != nullptr) GameManager::Of(world())->PlayOneShot(GameManager::Of(world())->clipStartSpin);
  engine::Random& random = world()->random();
  // The upper bound is left out, so this is timeSpin + 1: a timeSpin of 2 gives 3.
  randomTime = random.Range(timeSpin + 1, timeSpin + 2);
  // Draws a stop, not a segment, so a segment listed twice in the stop table is twice as likely.
  itemNumber = random.Range(0, static_cast<int>(prize.size()));
  // With randomTime 3 the turn lasts 9 seconds and ends at three full turns plus the stop's angle.
  // For stop 2 of 7 that is 1080 + 102 = 1182 degrees, which comes to rest at 102.
  StartRoutine(SpinTheWheel(static_cast<float>(randomTime * 3),
                            anglePerItem * static_cast<float>(itemNumber) + static_cast<float>(randomTime) * 360.0f));
}

// Turns the wheel a little each frame until the time is up, then settles the spin. maxAngle is
// where the wheel ends, not how far it turns.
engine::Routine BoxSpinWheel::SpinTheWheel(float time, float maxAngle) {
  spinning = true;
  float timer = 0;
  const float start = WheelAngle();
  // Taking off the start angle makes the wheel end on the drawn stop wherever the last spin left
  // it.
  const float turn = maxAngle - start;
  const int curves = static_cast<int>(animationCurves.size());
  const int curve = world()->random().Range(0, curves);
  while (timer < time) {
    const float t = time > 0 ? timer / time : 1;
    // The curve maps the share of time passed to the share of the turn made. Without curves the
    // wheel turns at an even speed.
    SetWheelAngle(start + turn * (curve < curves ? animationCurves[curve].Evaluate(t) : t));
    const float dt = world()->time().deltaTime;
    timer += dt;
    if (textStatus != nullptr) {
      engine::Color& c = textStatus->color;
      // Green and blue rise by 2 a second, so a tinted status text loses its tint within half a
      // second.
      c.g = std::min(c.g + 2 * dt, 1.0f);
      c.b = std::min(c.b + 2 * dt, 1.0f);
      c.a = 1;
    }
    co_await engine::NextFrame();
  }
  // The last frame rarely falls exactly on the end time, and a curve need not end at 1, so the
  // wheel is set to the exact stop angle here.
  SetWheelAngle(start + turn);
  spinning = false;
  if (GameManager* gm = GameManager::Of(world())) gm->wallet().Spend(Currency::Spins, "1");
  if (textStatus != nullptr) {
    textStatus->color = engine::Color::White();
    textStatus->text = "Tap to continue!";
  }
  // itemNumber is a stop; the prize lists are indexed by segment, so it goes through the stop
  // table first.
  codeResult = itemNumber < static_cast<int>(prize.size()) ? prize[itemNumber] : 0;
  // Hands the pay-out to Update, which clears the flag after paying, so one spin pays once.
  mesReward = true;
  PlayAnimationShow();
}

void BoxSpinWheel::PlayAnimationShow() {
  if (GameManager* gm = GameManager::Of(world())) {
    gm->PlayOneShot(gm->clipRewardWheel);
    gm->Vibrate(gm->timeVibrateReward);
  }
  if (engine::Animator* animator = containResult != nullptr ? containResult->GetComponent<engine::Animator>() : nullptr)
    animator->SetTrigger("TriPlay");
}

// Pays what DealSegment stored for the segment rather than drawing anew, so the player gets what
// the segment showed.
void BoxSpinWheel::SetRewardSpinWheel(int indexReward) {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  // The stop table comes from content and may name a segment that was not dealt. The three lists
  // have equal length, so checking one covers them all.
  if (indexReward < 0 || indexReward >= static_cast<int>(typePrize.size())) {
    engine::Log::Warning("BoxSpinWheel: stop table names segment " + std::to_string(indexReward) +
                         ", which has no prize; nothing is paid");
    return;
  }
  const std::string& value = valuePrize[indexReward];
  switch (typePrize[indexReward]) {
    case kManager: {
      const int m = indexPrize[indexReward];
      if (m < 0 || m >= static_cast<int>(gm->listManager.size())) return;
      ManagerCharacter& manager = gm->listManager[m];
      // Whether the manager is locked is read now, not at the deal. A locked one is unlocked and
      // nothing more: no levels are added and no upgrade quest moves.
      if (!manager.unlocked) {
        manager.unlocked = true;
        StaffRoster::Of(*gm).UpdateUnlockManager(m);
        return;
      }
      // Levels stop at the largest int instead of wrapping to a negative saved level.
      manager.level = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(manager.level) + SmallAmount(value)));
      // Both calls get just the roster index, so the new level has to be in the roster before
      // them.
      StaffRoster::Of(*gm).UpdateLevelManager(m);
      StaffRoster::Of(*gm).UpdateIncomeBuilding(m);
      // Counts one upgrade however many levels were won, for quests about this manager or, with
      // -1, about any manager. There is no target test, so the count may run on past it.
      CountQuests(*gm, TypeQuest::UpgradeManager, 1,
                  [m](const QuestInfor& quest) { return quest.idSpecial == m || quest.idSpecial == -1; });
      break;
    }
    case kMoney: {
      gm->wallet().Earn(Currency::Money, value);
      // Quest progress from one prize stops at 900000000. Without this limit an amount of more
      // than 18 digits would count as 0 in SmallAmount. The wallet above still receives the full
      // amount.
      const int64_t progress = StringMath::NumBigger("900000000", value, false) ? SmallAmount(value) : 900000000;
      CountQuests(*gm, TypeQuest::CollectMoney, progress, BelowTarget);
      break;
    }
    case kGold:
      gm->wallet().Earn(Currency::Gold, value);
      CountQuests(*gm, TypeQuest::CollectGold, SmallAmount(value), BelowTarget);
      break;
    default:
      gm->wallet().Earn(Currency::Diamond, value);
      CountQuests(*gm, TypeQuest::CollectDiamond, SmallAmount(value), BelowTarget);
      break;
  }
}

// Pays the given segment at once and unlocks the panel, the same steps Update takes for a finished
// spin.
void BoxSpinWheel::HandleBonus(int codeResultInput) {
  SetRewardSpinWheel(codeResultInput);
  openDone = true;
  allowTap = true;
}

// True from the start of a spin until its prize is paid, while taps are locked.
bool BoxSpinWheel::AllowCollider() const { return !allowTap; }

void BoxSpinWheel::ButCloseBox() {
  // Refused during a spin, so the panel stays open until the prize has been paid.
  if (!allowTap) return;
  if (GameManager* gm = GameManager::Of(world())) {
    gm->PlayOneShot(gm->clipCloseBox);
    if (gm->volumeMusic == 1 && gm->myAudioBackground != nullptr) {
      gm->myAudioBackground->CrossFade(gm->clipMusic, 1.0f);
    }
  }
  SetShown(object(), false);
}

// The prize is paid before Escape is looked at, so a press in the frame of the pay-out closes the
// panel with the prize already given.
void BoxSpinWheel::Update() {
  if (mesReward) {
    SetRewardSpinWheel(codeResult);
    // From here a tap means deal again or close, no longer spin.
    openDone = true;
    allowTap = true;
    mesReward = false;
  }
  if (world()->input().GetKeyDown(engine::Key::Escape)) ButCloseBox();
}

// ---- ArrowSpinCollider --------------------------------------------------------------------

void ArrowSpinCollider::Reflect(engine::Reflector& r) {
  r.Field("audioPlay", audioPlay);
  r.Field("textResult", textResult);
  r.Field("imgResult", imgResult);
}

void ArrowSpinCollider::Start() { originPoint = object()->localPosition(); }

void ArrowSpinCollider::Update() {
  object()->SetLocalPosition(originPoint);
  // Looked up again each frame until found, since the game manager or its panel may not be there
  // yet on the first one.
  if (wheel == nullptr && GameManager::Of(world()) != nullptr && GameManager::Of(world())->boxSpinWheel != nullptr)
    wheel = GameManager::Of(world())->boxSpinWheel->GetComponent<BoxSpinWheel>();
  if (wheel == nullptr) return;
  const int segment = wheel->SegmentUnderPointer();
  // Acts on a change of segment, not on each frame, so a resting wheel neither ticks nor copies
  // the label again.
  if (segment == segmentUnder) return;
  // The peg between two segments strikes the pointer as the new one comes under it.
  if (segmentUnder >= 0) OnContact();
  // Starts at -1, so the first segment seen fills in the picture and text without a tick.
  segmentUnder = segment;
  if (segment >= 0 && segment < static_cast<int>(wheel->listPrize.size())) OnEnterSegment(wheel->listPrize[segment]);
}

void ArrowSpinCollider::OnContact() {
  if (GameManager::Of(world()) != nullptr && GameManager::Of(world())->volumeSound == 1 && audioPlay != nullptr) audioPlay->Play();
}

// Copies what the segment shows, using the same child places that DealSegment fills: 1 for the
// image, 2 for the text. A missing part leaves the pointer's own display of it unchanged.
void ArrowSpinCollider::OnEnterSegment(engine::Object* segment) {
  if (segment == nullptr) return;
  if (engine::Object* label = segment->Child(2))
    if (auto* text = label->GetComponent<engine::Text>(); text != nullptr && textResult != nullptr) {
      textResult->text = text->text;
      textResult->color = text->color;
    }
  if (engine::Object* picture = segment->Child(1))
    if (auto* image = picture->GetComponent<engine::Image>(); image != nullptr) SetSprite(imgResult, image->sprite);
}

// ---- BlinkLightWheel ----------------------------------------------------------------------

BlinkLightWheel::BlinkLightWheel() { RegisterCall("BlinkStepLight", &BlinkLightWheel::BlinkStepLight); }

void BlinkLightWheel::Reflect(engine::Reflector& r) {
  r.Field("containLight", containLight);
  r.Field("timeBlink", timeBlink);
}

// Rebuilds the list in the order of the lamps, which is the order the chase runs in. A lamp
// without a light is passed over, so the places in the list can differ from the lamps' places.
void BlinkLightWheel::FindLights() {
  lightOn.clear();
  if (containLight == nullptr) return;
  for (int i = 0; i < containLight->ChildCount(); ++i)
    if (engine::Object* light = containLight->Child(i)->Child(1)) lightOn.push_back(light);
}

void BlinkLightWheel::Start() { FindLights(); }

void BlinkLightWheel::CallStart() {
  // The wheel may open before the ring's first frame.
  if (lightOn.empty()) FindLights();
  // The pattern starts by lighting one lamp after another, so all of them must be dark first.
  for (engine::Object* light : lightOn) light->SetActive(false);
  codeType = 0;
  runBlink = 0;
  timeEvenOdd = 0;
  // Each step schedules the next, so a step left over from an earlier opening would start a second
  // chain and the ring would blink twice as fast.
  CancelInvoke("BlinkStepLight");
  Invoke("BlinkStepLight", timeBlink);
}

// One step of the pattern: light the lamps in turn, put them out in turn, then swap even and odd
// lamps, and begin again. codeType is the phase and runBlink the place within it. The step that
// changes phase switches no lamp, so each even or odd picture stays for two steps.
void BlinkLightWheel::BlinkStepLight() {
  const int n = static_cast<int>(lightOn.size());
  auto pattern = [&](int on) {
    // Sets every lamp, on or off, so nothing is left over from the picture before.
    for (int i = 0; i < n; ++i) lightOn[i]->SetActive(i % 2 == on);
  };
  switch (codeType) {
    case 0:  // light in turn
    case 1:  // put out in turn
      if (runBlink < n) {
        lightOn[runBlink++]->SetActive(codeType == 0);
      } else {
        ++codeType;
        runBlink = 0;
      }
      break;
    case 2:  // even lights
      if (runBlink == 0) {
        pattern(0);
        runBlink = 1;
      } else {
        codeType = 3;
        runBlink = 0;
      }
      break;
    default:  // odd lights
      if (runBlink == 0) {
        pattern(1);
        runBlink = 1;
      } else if (timeEvenOdd < 10) {
        // The count is tested before it is raised, so the even and odd pair runs 11 times: ten
        // returns here, then the reset below. With 12 lamps a full round is 13 + 13 + 44 = 70
        // steps, 7 seconds at 0.1 a step.
        codeType = 2;
        ++timeEvenOdd;
        runBlink = 0;
      } else {
        codeType = 0;
        timeEvenOdd = 0;
        runBlink = 0;
      }
      break;
  }
  // Keeps the pattern going until CallStart cancels the waiting step and starts over.
  Invoke("BlinkStepLight", timeBlink);
}

}  // namespace game
