// The audio model's positional volume, fades, cross-fades and pause, as a backend sees them.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Puts sources into a small world with one overhead camera and checks the events its audio model
// sends to a backend, along with the level a source reports. The recorder keeps events in arrival
// order, and the scene installs it before any source exists, so no early event is missed. A test
// then plays, fades or moves sources, runs frames to let levels follow, and reads the log. Where a
// test has several phases it clears the log between them, so that its counts cover the latest step
// alone.
struct Recorder : AudioBackend {
  std::vector<AudioEvent> events;
  void OnEvent(const AudioEvent& e) override { events.push_back(e); }
  std::vector<AudioEvent> Of(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : events)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
};

// A 720x1280 screen looking straight down at the origin: the view is 11.25 units wide.
struct Scene {
  World world;
  Recorder backend;
  Scene() {
    world.screen().width = 720;
    world.screen().height = 1280;
    world.audio().SetBackend(&backend);
    Object* rig = world.Create("Camera");
    rig->SetLocalPosition({0, 20, 0});
    rig->SetLocalRotation(Quat::Euler(90, 0, 0));
    camera = rig->AddComponent<Camera>();
    // Half the view's height: 20 units high times 720/1280 gives 11.25 wide, so the edge cases sit
    // at x = 5.625.
    camera->orthographicSize = 10;
  }
  Camera* camera = nullptr;
  AudioSource* Source(Vec3 at, bool spatial = true) {
    Object* o = world.Create("Sound");
    o->SetLocalPosition(at);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = "hum";
    s->loop = true;
    s->spatial = spatial;
    // Below 1, so a gain must multiply the source's own level to pass: half gain gives 0.4, not
    // 0.5.
    s->volume = 0.8f;
    return s;
  }
};

TEST(AudioSource, SpatialSourcesAreHeardByWhereTheCameraSeesThem) {
  struct Case {
    Vec3 at;
    float gain, pan;
  } cases[] = {
      {{0, 0, 0}, 1, 0},           // the middle of the view
      {{5.625f, 0, 0}, 0.5f, 0.7f},  // the right edge: half as loud, to the right
      {{-5.625f, 0, 0}, 0.5f, -0.7f},
      {{2, 0, 0}, 1, 0.25f},         // well inside: full volume
      {{20, 0, 0}, 0, 1},            // far off screen: silent
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps the log down to this source's single Play.
    Scene s;
    s.Source(c.at)->Play();
    auto plays = s.backend.Of(AudioEvent::Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NEAR(plays[0].volume, 0.8f * c.gain, 0.02f) << c.at.x;
    EXPECT_NEAR(plays[0].pan, c.pan, 0.02f) << c.at.x;
  }
  // A source that is not spatial ignores the view; one that moves is followed.
  Scene s;
  // Placed where the spatial case above is silent, so full volume here proves the position is
  // ignored.
  AudioSource* flat = s.Source({20, 0, 0}, false);
  flat->Play();
  EXPECT_FLOAT_EQ(s.backend.events.back().volume, 0.8f);
  AudioSource* truck = s.Source({0, 0, 0});
  truck->Play();
  // One frame at the origin first; the move is then picked up by the next frame, without another
  // Play.
  s.world.Frame(0.016f);
  truck->object()->SetLocalPosition({20, 0, 0});
  s.world.Frame(0.016f);
  auto sets = s.backend.Of(AudioEvent::Kind::Set);
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back().source, truck->creationIndex());
  EXPECT_FLOAT_EQ(sets.back().volume, 0) << "driven out of view";
  EXPECT_TRUE(s.world.audio().history().size() == 2) << "Set events reach the backend only";
}

TEST(AudioSource, WorldSoundsFallQuieterAsTheCameraZoomsOut) {
  Scene s;
  // Full level up to size 10, half from size 20 on. Between them it falls by equal ratios: at 15,
  // halfway, 0.5^0.5 = 0.7071, not 0.75.
  s.world.audio().SetZoomHearing({10, 20, 0.5f});
  AudioSource* fire = s.Source({});
  AudioSource* tune = s.Source({}, false);
  fire->Play();
  tune->Play();
  struct Case {
    float size, gain;
  } cases[] = {{10, 1}, {8, 1}, {15, 0.7071f}, {20, 0.5f}, {40, 0.5f}};
  for (const Case& c : cases) {
    s.camera->orthographicSize = c.size;
    s.world.Frame(0.016f);
    EXPECT_NEAR(fire->heardVolume(), 0.8f * c.gain, 0.01f) << "zoomed to " << c.size;
    EXPECT_FLOAT_EQ(tune->heardVolume(), 0.8f) << "a sound that is not in the world keeps its level";
  }
  // Both ends of the range are equal, so there is no width to divide by; the gain stays 1 even at
  // 30.
  EXPECT_FLOAT_EQ((ZoomHearing{20, 20, 0.1f}.GainAt(30)), 1) << "no range: no fall-off";
}

TEST(AudioSource, ABackendThatComesLateHearsWhatPlaysNow) {
  Scene s;
  s.world.audio().SetBackend(nullptr);  // no device yet
  AudioSource* tune = s.Source({}, false);
  AudioSource* stopped = s.Source({});
  tune->Play();
  stopped->Play();
  stopped->Stop();
  s.world.Frame(0.016f);
  // Goes through the sources as they stand, so the stopped one, though it was played, sends
  // nothing.
  ResendPlaying(s.world, s.backend);
  ASSERT_EQ(s.backend.events.size(), 1u);
  EXPECT_EQ(s.backend.events[0].kind, AudioEvent::Kind::Play);
  EXPECT_EQ(s.backend.events[0].source, tune->creationIndex());
  EXPECT_FLOAT_EQ(s.backend.events[0].volume, 0.8f);
  // Two plays and one stop; the resent Play is not added.
  EXPECT_EQ(s.world.audio().history().size(), 3u) << "the history holds only what the game did";
}

TEST(AudioSource, FadesAndCrossFadesRunOnTwoVoicesAndEndTheOldOne) {
  Scene s;
  AudioSource* music = s.Source({}, false);
  music->clip = "tune0";
  // A fade of zero length takes effect at once, so Play starts silent and the next fade climbs
  // from 0.
  music->FadeTo(0, 0);
  music->Play();
  music->FadeTo(1, 1);
  for (int i = 0; i < 30; ++i) s.world.Frame(1 / 60.0f);
  EXPECT_NEAR(music->heardVolume(), 0.4f, 0.02f) << "half way up a one-second fade";
  for (int i = 0; i < 40; ++i) s.world.Frame(1 / 60.0f);
  EXPECT_NEAR(music->heardVolume(), 0.8f, 1e-4f);

  s.backend.events.clear();
  music->CrossFade("tune1", 2);
  ASSERT_EQ(s.backend.events.size(), 1u);
  EXPECT_EQ(s.backend.events[0].kind, AudioEvent::Kind::Play);
  EXPECT_EQ(s.backend.events[0].clip, "tune1");
  EXPECT_EQ(s.backend.events[0].voice, 1) << "the new tune on the other voice";
  EXPECT_FLOAT_EQ(s.backend.events[0].volume, 0);
  for (int i = 0; i < 60; ++i) s.world.Frame(1 / 60.0f);
  float oldVoice = -1, newVoice = -1;
  // Later events overwrite earlier ones, leaving each voice's last level; -1 would remain if a
  // voice had sent none. One second into two, both stand at half of 0.8.
  for (const auto& e : s.backend.Of(AudioEvent::Kind::Set)) (e.voice == 0 ? oldVoice : newVoice) = e.volume;
  EXPECT_NEAR(oldVoice, 0.4f, 0.03f);
  EXPECT_NEAR(newVoice, 0.4f, 0.03f);
  // 130 frames in all, about 2.17 seconds, which is past the end of the cross-fade.
  for (int i = 0; i < 70; ++i) s.world.Frame(1 / 60.0f);
  auto stops = s.backend.Of(AudioEvent::Kind::Stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].clip, "tune0");
  EXPECT_EQ(stops[0].voice, 0);
  EXPECT_NEAR(music->heardVolume(), 0.8f, 1e-4f);
  EXPECT_TRUE(music->isPlaying());

  // Stopping mid-fade stops both voices; the same clip again changes nothing.
  music->CrossFade("tune2", 2);
  // Only 0.1 of 2 seconds, so both voices are still sounding when Stop comes.
  s.world.Frame(0.1f);
  s.backend.events.clear();
  music->Stop();
  EXPECT_EQ(s.backend.Of(AudioEvent::Kind::Stop).size(), 2u);
  music->Play();
  s.backend.events.clear();
  // The interrupted cross-fade had already made this the source's clip, so asking for it again
  // starts no second voice.
  music->CrossFade("tune2", 2);
  EXPECT_TRUE(s.backend.events.empty());
}

TEST(Audio, PauseHoldsEverySoundOnceAndAmbienceIsKeptApartFromClipsPlayed) {
  Scene s;
  AudioSource* hum = s.Source({}, false);
  hum->bus = AudioBus::ambience;
  hum->Play();
  hum->PlayOneShot("tap");
  s.world.ApplicationPause(true);
  s.world.ApplicationPause(true);
  s.world.ApplicationPause(false);
  EXPECT_EQ(s.backend.Of(AudioEvent::Kind::Pause).size(), 1u);
  EXPECT_EQ(s.backend.Of(AudioEvent::Kind::Resume).size(), 1u);
  EXPECT_TRUE(s.world.audio().ClipsPlayed().empty()) << "the town's loops have their own record";
  // The loop and the one-shot; pausing and resuming add nothing.
  EXPECT_EQ(s.world.audio().history().size(), 2u);
}

}  // namespace
