/*
 * Turns the state of the city on show into looping sounds, a one-shot cheer and the background
 * tune. Each frame Update clears the wanted mark on the loops, walks the city's trucks and
 * buildings asking for loops through Want, then sweeps the ones nobody asked for. A loop is
 * recognised from frame to frame by a key made of its kind and its target, so repeated asks steer
 * one source instead of starting more. FollowCity runs beside this and changes the tune when the
 * city index changes.
 */
#include "game/soundscape.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/buildings/fire_man_manager.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/fire/fire_car_manager.h"

namespace game {
namespace {

// Values must stay between 1 and 7: Key packs them below a multiple of 8, and a key of 0 marks a
// free channel.
enum Kind : uint64_t { kMurmur = 1, kSiren, kEngine, kHiss, kCrackle };

// The siren of a target with creation index 3 gets 3 * 8 + 2 = 26 and its engine 27, so one truck
// can hold both loops at once.
uint64_t Key(Kind kind, const engine::Component* target) { return (target ? target->creationIndex() : 0) * 8 + kind; }

// 1 while the fire burns full, down to 0 as its countdown ends.
float FireSize(const BuildingManager& b) {
  // A burning building without a fire object to measure counts as burning full.
  if (b.buildFire == nullptr || b.buildFire->ChildCount() == 0) return 1;
  // A scale of 0.4 gives a crackle level of 0.35 + 0.65 * 0.4 = 0.61 in Update.
  return std::clamp(b.buildFire->Child(0)->localScale().x, 0.0f, 1.0f);
}

}  // namespace

// The cheer has a source of its own outside channels_, so the sweep in Update never stops it.
void Soundscape::Start() {
  cheer_ = world()->Create("Cheer", object())->AddComponent<engine::AudioSource>();
  cheer_->bus = engine::AudioBus::ambience;
  cheer_->spatial = true;
  FollowCity();
}

// Hands out a free channel or adds one; channels are reused and not removed, so the list grows to
// the largest number of loops held at once. The caller must set the key at once, or the next call
// returns the same channel. The reference lasts until the next push_back.
Soundscape::Channel& Soundscape::FreeChannel() {
  for (Channel& c : channels_)
    if (c.key == 0) return c;
  Channel c;
  c.holder = world()->Create("Loop" + std::to_string(channels_.size()), object());
  c.source = c.holder->AddComponent<engine::AudioSource>();
  c.source->bus = engine::AudioBus::ambience;
  c.source->loop = true;
  channels_.push_back(c);
  return channels_.back();
}

// Must be called between the clearing of the wanted marks and the sweep in Update. An empty clip
// or a volume of zero leaves a running loop unmarked, so it fades out.
void Soundscape::Want(uint64_t key, const std::string& clip, float volume, bool spatial, engine::Vec3 at, float level,
                      float fadeIn) {
  if (clip.empty() || volume <= 0) return;
  level = std::clamp(level, 0.0f, 1.0f);
  for (Channel& c : channels_) {
    if (c.key != key) continue;
    c.wanted = true;
    c.holder->SetPosition(at);
    // A loop caught while fading out is turned back even if its level is still near the target;
    // otherwise the tolerance spares a steady loop a new fade each frame.
    if (c.releasing || std::fabs(c.source->fadeLevel() - level) > 0.01f) c.source->FadeTo(level, 0.25f);
    c.releasing = false;
    return;
  }
  Channel& c = FreeChannel();
  c.key = key;
  c.clip = clip;
  c.wanted = true;
  c.releasing = false;
  c.holder->SetPosition(at);
  c.source->clip = clip;
  c.source->volume = volume;
  c.source->spatial = spatial;
  // A reused source may hold the level of its last loop, so it drops to silence before playing.
  c.source->FadeTo(0, 0);
  c.source->Play();
  c.source->FadeTo(level, fadeIn);
}

void Soundscape::FollowCity() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || gm->indexLevelMap == lastCity_) return;
  const bool first = lastCity_ < 0;
  // Noted before the checks below, so a city without a tune is not tried again each frame.
  lastCity_ = gm->indexLevelMap;
  if (lastCity_ < 0 || lastCity_ >= static_cast<int>(listMusic.size()) || listMusic[lastCity_].empty()) return;
  // The old name tells whether the background source still carries the city's tune or something
  // else has taken it over.
  const std::string old = gm->clipMusic;
  gm->clipMusic = listMusic[lastCity_];
  engine::AudioSource* music = gm->myAudioBackground;
  // While the wheel has its own tune on, the city's comes back when the wheel closes.
  if (music == nullptr || music->clip != old || old == gm->clipMusic) return;
  // With the music off or stopped, just the clip is swapped; a cross-fade here would be for a tune
  // nobody hears.
  if (gm->volumeMusic != 1 || !music->isPlaying()) {
    music->clip = gm->clipMusic;
    return;
  }
  if (first)
    music->CrossFade(gm->clipMusic, 0);  // the first frame: nothing of the old tune was heard yet
  else
    music->CrossFade(gm->clipMusic, timeCrossFade);
}

void Soundscape::Update() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  // Runs before the sound switch is looked at, since the tune does not depend on it.
  FollowCity();
  world()->audio().SetZoomHearing({gm->minMaxViewCam.x, gm->minMaxViewCam.y, volumeZoomedOut});
  for (Channel& c : channels_) c.wanted = false;
  const City* city = gm->GetCurrentCity();
  const bool soundOn = gm->volumeSound == 1;
  if (soundOn && city != nullptr) {
    Want(Key(kMurmur, city), clipMurmur, volumeMurmur, false, {}, 1, 1.5f);
    for (const FireCarManager* truck : city->listFireCar) {
      if (truck == nullptr || !truck->object()->activeInHierarchy() || truck->stateCar == 0) continue;
      const engine::Vec3 at = truck->object()->position();
      Want(Key(kEngine, truck), clipEngine, volumeEngine, true, at, 1, 0.3f);
      // A truck in state 1 that stands still keeps its engine loop but loses the siren.
      if (truck->stateCar == 1 && truck->isMoving) Want(Key(kSiren, truck), clipSiren, volumeSiren, true, at, 1, 0.15f);
    }
    for (const BuildingManager* b : city->levelBuildings) {
      if (b == nullptr) continue;
      const engine::Vec3 at = b->object()->position();
      const int state = static_cast<int>(b->buildState);
      auto last = lastState_.find(b->idBuilding);
      // A building not seen before has no entry, so one that is already restored when first met
      // draws no cheer.
      if (last != lastState_.end() && last->second == static_cast<int>(BuildingState::burnt) &&
          b->buildState == BuildingState::light && cheer_ != nullptr) {
        cheer_->object()->SetPosition(at);
        cheer_->volume = volumeCheer;
        cheer_->PlayOneShot(clipCheer);
      }
      lastState_[b->idBuilding] = state;
      if (b->buildState != BuildingState::burnt) continue;
      // Catching takes a moment; then the crackle follows the flames down.
      Want(Key(kCrackle, b), clipCrackle, volumeCrackle, true, at, 0.35f + 0.65f * FireSize(*b), 1.5f);
      int spraying = 0;
      for (const auto& man : b->myFireman)
        if (const FireManManager* f = man.Get(); f != nullptr && f->nowAniName == "IdleWater") ++spraying;
      // One fireman gives 0.70, two 0.85, and three or more reach the cap of 1.
      if (spraying > 0) Want(Key(kHiss, b), clipHiss, volumeHiss, true, at, std::min(1.0f, 0.55f + 0.15f * spraying), 0.2f);
    }
  } else {
    // Buildings that change while the sound is off raise no cheer later.
    lastState_.clear();
  }
  for (Channel& c : channels_) {
    if (c.key == 0 || c.wanted) continue;
    // The releasing flag starts the fade once; without it the fade would begin anew each frame.
    if (soundOn && !c.releasing && timeFadeOut > 0) {
      c.releasing = true;
      c.source->FadeTo(0, timeFadeOut);
    }
    // The switch silences at once; otherwise a loop goes once it has faded out.
    if (!soundOn || c.source->fadeLevel() <= 0 || timeFadeOut <= 0) {
      c.source->Stop();
      c.key = 0;
      c.releasing = false;
    }
  }
}

// Two trucks on the road list the engine clip twice, once per channel.
std::vector<std::string> Soundscape::Playing() const {
  std::vector<std::string> names;
  for (const Channel& c : channels_)
    if (c.key != 0) names.push_back(c.clip);
  return names;
}

void Soundscape::Reflect(engine::Reflector& r) {
  r.Field("listMusic", listMusic);
  r.Field("timeCrossFade", timeCrossFade);
  r.Field("clipSiren", clipSiren);
  r.Field("clipEngine", clipEngine);
  r.Field("clipHiss", clipHiss);
  r.Field("clipCrackle", clipCrackle);
  r.Field("clipCheer", clipCheer);
  r.Field("clipMurmur", clipMurmur);
  r.Field("volumeSiren", volumeSiren);
  r.Field("volumeEngine", volumeEngine);
  r.Field("volumeHiss", volumeHiss);
  r.Field("volumeCrackle", volumeCrackle);
  r.Field("volumeCheer", volumeCheer);
  r.Field("volumeMurmur", volumeMurmur);
  r.Field("timeFadeOut", timeFadeOut);
  r.Field("volumeZoomedOut", volumeZoomedOut);
}

}  // namespace game
