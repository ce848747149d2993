#pragma once
// The town's sound: each frame it looks at what happens in the city on show and keeps a loop
// playing for each thing that makes a noise, on the engine's spatial audio sources, so what
// the camera sees is heard, what drifts out of view fades and a zoom out makes it all quieter.
// A truck on a call has its siren, every truck on the road its engine; firemen spraying a
// building make a hiss, a burning building crackles (growing as it catches, shrinking with the fire's countdown);
// the street murmurs under it all, and a restored building draws a cheer. It also picks each
// city's tune and cross-fades to it when the city changes.
//
// It only reads the game's state, so the game parts need not know it exists. Everything
// follows the sound switch (volumeSound of GameManager); the tunes follow the music switch
// through GameManager's background source.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

namespace game {

class Soundscape : public engine::Behaviour<Soundscape> {
 public:
  std::vector<std::string> listMusic;  // each city's tune, in city order; empty keeps clipMusic
  float timeCrossFade = 2.5f;          // seconds from one city's tune to the next
  std::string clipSiren = "Siren";
  std::string clipEngine = "EngineHum";
  std::string clipHiss = "WaterHiss";
  std::string clipCrackle = "FireCrackle";
  std::string clipCheer = "Cheer";
  std::string clipMurmur = "StreetMurmur";
  float volumeSiren = 1, volumeEngine = 1, volumeHiss = 1, volumeCrackle = 1, volumeCheer = 1, volumeMurmur = 1;
  float timeFadeOut = 0.4f;  // a loop whose cause is gone fades out over this long
  // The town's level with the camera zoomed all the way out (GameManager's minMaxViewCam.y),
  // gliding from full at the closest zoom: the further the view, the quieter the street.
  float volumeZoomedOut = 0.5f;

  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // The clips of the loops sounding now, fading-out ones included.
  std::vector<std::string> Playing() const;

 private:
  struct Channel {
    uint64_t key = 0;  // 0: free
    std::string clip;
    engine::Object* holder = nullptr;
    engine::AudioSource* source = nullptr;
    bool wanted = false;
    bool releasing = false;
  };
  // Keeps the loop `key` playing at `at`, its fade heading for `level`.
  void Want(uint64_t key, const std::string& clip, float volume, bool spatial, engine::Vec3 at, float level, float fadeIn);
  Channel& FreeChannel();
  void FollowCity();
  std::vector<Channel> channels_;
  engine::AudioSource* cheer_ = nullptr;
  std::map<int, int> lastState_;  // building id -> its state last frame
  int lastCity_ = -1;
};

}  // namespace game
