/*
 * Turns a live session into one JSON object that describes what the player would see and what the
 * session recorded. DumpState is the entry point: it merges the game's own dump with the ad,
 * control, text and effect sections, which need a running world, and adds saves, analytics and
 * sounds in either case. The sections read the world and do not change it. The one piece of shared
 * state is gTextFitter, which a front end sets beforehand so that shrinking texts are reported at
 * their measured size.
 */
#include "app/dump.h"

#include <cmath>

#include "app/save_care.h"
#include "engine/render_model.h"
#include "engine/ui_layout.h"
#include "game/ads/ad_controller.h"
#include "game/ads/box_confirm_watch_ad.h"
#include "game/core/game_manager.h"
#include "game/dump.h"

namespace app {
namespace {

const char* LoadStateName(engine::AdLoadState state) {
  switch (state) {
    case engine::AdLoadState::None: return "none";
    case engine::AdLoadState::Loading: return "loading";
    case engine::AdLoadState::Loaded: return "loaded";
    case engine::AdLoadState::Failed: return "failed";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new state is not handled.
  return "none";
}

// The local ad network as the player meets it: the shared video, the full-screen ad on show
// and whether the offer panel says that no video is ready.
nlohmann::json DumpAds(Session& session) {
  engine::LocalAdNetwork& network = session.ads();
  const engine::RewardBasedVideoAd& video = network.rewardBasedVideo();
  const engine::AdOverlay& overlay = network.overlay();
  nlohmann::json ads = {
      {"video", {{"loadState", LoadStateName(video.loadState())}, {"loadRequests", video.loadRequests()}}},
      {"overlay",
       {{"showing", overlay.showing},
        {"format", overlay.format == engine::AdFormat::RewardedVideo ? "rewarded" : "interstitial"},
        {"secondsLeft", overlay.secondsLeft},
        {"canClose", overlay.canClose},
        {"rewardEarned", overlay.rewardEarned}}}};
  // "failedLoads" is left out when the world has no ad controller, so a reader of the dump has to
  // allow for its absence.
  if (const game::AdController* controller = game::AdController::Of(&session.world()))
    ads["failedLoads"] = {{"rewarded", controller->failedRewardLoads},
                          {"interstitial", controller->failedInterLoads},
                          {"banner", controller->failedBannerLoads}};
  // Stays false when the game manager, the offer panel, its component or its text is missing.
  // Otherwise the text counts only when its parents are active too, as activeInHierarchy tells.
  bool notLoadedShown = false;
  if (const game::GameManager* gm = game::GameManager::Of(&session.world()); gm != nullptr && gm->boxConfirmWatchAd != nullptr)
    if (const auto* box = gm->boxConfirmWatchAd->GetComponent<game::BoxConfirmWatchAd>(); box && box->textNotLoaded)
      notLoadedShown = box->textNotLoaded->activeInHierarchy();
  ads["offerSaysNotLoaded"] = notLoadedShown;
  return ads;
}

}  // namespace

namespace {
// Shared by the whole process, not kept per session or world; null until SetTextFitter is called.
TextFitter gTextFitter = nullptr;
}

void SetTextFitter(TextFitter fitter) { gTextFitter = fitter; }

nlohmann::json DumpShownTexts(engine::World& world) {
  nlohmann::json list = nlohmann::json::array();
  for (const engine::UiText& t : engine::UiShownTexts(world)) {
    float px = t.pixelSize;
    // Only a text that may shrink needs measuring. One with size 26 and least size 12 is reported
    // as the fitter's answer, or as 12 without a fitter; one whose two sizes are equal keeps its
    // size.
    if (t.minPixelSize < t.pixelSize)
      px = gTextFitter ? gTextFitter(*t.text, t.pixelSize, t.minPixelSize, engine::UiScreenRect(*t.object)) : t.minPixelSize;
    // Two decimals: enough to read a size, short enough to read the dump.
    px = std::round(px * 100) / 100;
    list.push_back({{"path", t.object->Path()},
                    {"rect", {t.rect.x, t.rect.y, t.rect.width, t.rect.height}},
                    {"px", px},
                    {"text", t.text->shown()}});
  }
  return list;
}

namespace {

// Whether `a` comes before `b` in drawing order (hierarchy pre-order, top-level objects in
// their order): the first ancestors where their chains part decide.
bool DrawnBefore(const engine::Object& a, const engine::Object& b) {
  // Both chains are built from the top-level object down. For root/A/x and root/B they part at
  // index 1, so the sibling order of A and B decides, however deep x lies.
  std::vector<const engine::Object*> ca, cb;
  for (const engine::Object* o = &a; o; o = o->parent()) ca.insert(ca.begin(), o);
  for (const engine::Object* o = &b; o; o = o->parent()) cb.insert(cb.begin(), o);
  size_t i = 0;
  while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
  if (i == ca.size()) return true;   // a is an ancestor of b: drawn first
  if (i == cb.size()) return false;
  if (i == 0) return false;          // different top-level objects: not compared here
  return ca[i]->SiblingIndex() < cb[i]->SiblingIndex();
}

}  // namespace

nlohmann::json DumpEffects(engine::World& world) {
  // Effects are judged against the world's own clock, so what is listed depends on world time and
  // not on real time.
  const double now = world.time().time;
  // On a screen 2560 pixels high the unit is 2, which doubles the padding and the radii below.
  const float unit = static_cast<float>(world.screen().height) / 1280.0f;  // as the renderer
  nlohmann::json shown = nlohmann::json::array();
  engine::Object* layer = nullptr;
  for (engine::Component* c : world.Components()) {
    if (!c->isActiveAndEnabled() || c->object()->isDying()) continue;
    // The first active layer found wins. It may come after the effects in the component list, so
    // the controls are compared with it only once this loop has ended.
    if (dynamic_cast<engine::EffectsLayer*>(c) && layer == nullptr) layer = c->object();
    if (const auto* burst = dynamic_cast<engine::CoinBurst*>(c)) {
      // A burst that has run its full duration may still be an active component, but it is no
      // longer reported.
      if (now - burst->startTime >= burst->duration) continue;
      // Without an active target the coins are taken to fly straight up to 60 pixels beyond the
      // top edge; y grows upwards here.
      engine::Vec2 to{burst->from.x, static_cast<float>(world.screen().height) + 60};
      if (burst->to && burst->to->object() && burst->to->object()->activeInHierarchy())
        to = engine::UiScreenRect(*burst->to->object()).center();
      // The coins' path and the amount rising over the start.
      const float pad = 200 * unit;
      // The rectangle spans both ends of the flight plus the padding. From x 300 to x 700 on a
      // screen 1280 high, it runs from 100 to 900 and is 800 wide.
      const float left = std::min(burst->from.x, to.x) - pad, right = std::max(burst->from.x, to.x) + pad;
      const float bottom = std::min(burst->from.y, to.y) - pad, top = std::max(burst->from.y, to.y) + pad;
      shown.push_back({{"kind", "coins"}, {"path", c->object()->Path()}, {"rect", {left, bottom, right - left, top - bottom}}});
    } else if (const auto* pulse = dynamic_cast<engine::UiPulse*>(c)) {
      // A pulse on an object with a RectTransform is not listed as a tap, nor is one whose phase
      // is negative at this time.
      if (c->object()->GetComponent<engine::RectTransform>() || pulse->Phase(now) < 0) continue;
      // A radius of 50 at unit 1 gives r = 70, so a square of 140 pixels centred on the touched
      // point.
      const float r = pulse->radius * unit * 1.4f;
      shown.push_back({{"kind", "tap"}, {"path", c->object()->Path()}, {"rect", {pulse->at.x - r, pulse->at.y - r, 2 * r, 2 * r}}});
    }
  }
  // How many of the `ui` entries are drawn under the effects (all, without a layer).
  const std::vector<engine::UiControl> controls = engine::UiShownControls(world);
  // Starts at the full count, which is the answer when there is no layer; with a layer it is
  // counted again from zero.
  size_t under = controls.size();
  if (layer != nullptr) {
    under = 0;
    for (const engine::UiControl& control : controls)
      if (DrawnBefore(*control.object, *layer)) ++under;
  }
  return {{"layer", layer ? layer->Path() : ""}, {"drawnAfter", under}, {"shown", std::move(shown)}};
}

// Lists what UiShownControls returns, the same source DumpEffects counts from, so "drawnAfter" can
// be read against the length of this list.
nlohmann::json DumpUi(engine::World& world) {
  nlohmann::json list = nlohmann::json::array();
  for (const engine::UiControl& c : engine::UiShownControls(world))
    list.push_back({{"path", c.object->Path()},
                    {"kind", c.kind},
                    {"rect", {c.rect.x, c.rect.y, c.rect.width, c.rect.height}},
                    {"interactable", c.interactable}});
  return list;
}

nlohmann::json DumpState(Session& session) {
  nlohmann::json state = nlohmann::json::object();
  // Without a running world the clock is reported as 0, and the world sections below are absent
  // rather than empty.
  state["time"] = {{"frame", session.frames()},
                   {"seconds", session.seconds()},
                   {"clock", session.running() ? session.world().clock().NowLocal() : 0}};
  if (session.running()) {
    nlohmann::json game = game::DumpGame(session.world());  // named: items() only borrows it
    // The game's keys land at the top level beside the ones set here. A game key named "ads", "ui"
    // or "saves" would be overwritten further down, and one named "time" would replace the value
    // above, so new names must not clash.
    for (auto& [key, value] : game.items()) state[key] = value;
    state["ads"] = DumpAds(session);
    state["ui"] = DumpUi(session.world());
    state["shownTexts"] = DumpShownTexts(session.world());
    state["effects"] = DumpEffects(session.world());
  }
  SaveCare& saves = session.saves();
  state["saves"] = {{"damaged", saves.damage().has_value()},
                    {"backups", saves.shelf().List().size()},
                    {"clipboard", saves.memoryClipboard().text}};
  nlohmann::json events = nlohmann::json::array();
  // Events keep the order in which the session recorded them.
  for (const auto& e : session.recorded().events()) events.push_back({{"name", e.name}, {"params", e.params}});
  state["analytics"] = std::move(events);
  state["sounds"] = session.sounds();
  return state;
}

}  // namespace app
