/*
 * Measures how loud the content's clips are and how loud each city sounds when played.
 * MeasureSounds makes the clips, then PlayCity runs a headless session per city with a Mixer as
 * its audio output, stepping game and mixer together frame by frame. The first run also reads from
 * the scene the volume each clip is played at and how many cities there are. Clip levels are then
 * corrected by those volumes, and FormatLevels prints the result as a table.
 */
#include "app/audio/mix_report.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/audio/mixer.h"
#include "app/session.h"
#include "engine/audio.h"
#include "engine/store/memory_store.h"
#include "game/buildings/building_manager.h"
#include "game/buildings/title_building.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/soundscape.h"
#include "game/fire/fire_dispatch.h"

namespace app::audio {
namespace {

namespace fs = std::filesystem;

// A volume factor as decibels: 1 gives 0, 0.5 about -6. Zero or less gives -200, as the logarithm
// has no finite value there.
double Db(float volume) { return volume > 0 ? 20 * std::log10(volume) : -200; }

// What the scene says of each clip: its kind and the volume it is played at.
struct Usage {
  std::string kind = "effect";
  float volume = 1;
};

// Maps clip names to kind and volume. Later assignments win, so a tune that is also a Soundscape's
// siren ends as ambience. Without a GameManager the map stays empty and the caller falls back to
// volume 1.
std::map<std::string, Usage> ReadUsage(engine::World& world) {
  std::map<std::string, Usage> usage;
  game::GameManager* gm = game::GameManager::Of(&world);
  if (gm == nullptr) return usage;
  float effects = gm->myAudioOneShot ? gm->myAudioOneShot->volume : 1;
  float music = gm->myAudioBackground ? gm->myAudioBackground->volume : 1;
  for (const std::string& clip : {gm->clipMusic, gm->clipSpinWheel}) usage[clip] = {"music", music};
  for (engine::Component* c : world.Components()) {
    auto* scape = c->As<game::Soundscape>();
    if (!scape) continue;
    for (const std::string& tune : scape->listMusic) usage[tune] = {"music", music};
    usage[scape->clipSiren] = {"ambience", scape->volumeSiren};
    usage[scape->clipEngine] = {"ambience", scape->volumeEngine};
    usage[scape->clipHiss] = {"ambience", scape->volumeHiss};
    usage[scape->clipCrackle] = {"ambience", scape->volumeCrackle};
    usage[scape->clipCheer] = {"ambience", scape->volumeCheer};
    usage[scape->clipMurmur] = {"ambience", scape->volumeMurmur};
  }
  for (auto& [name, use] : usage)
    if (use.kind == "effect") use.volume = effects;
  // Not a clip: this entry carries the one-shot volume to MeasureSounds, for clips the scene does
  // not name above.
  usage["__effects"] = {"effect", effects};
  return usage;
}

SessionOptions CityOptions(const fs::path& content, const fs::path& save, int city) {
  SessionOptions o;
  o.content = content;
  o.save = save;
  o.manualClock = true;
  o.clockStart = 1700000000;
  // Captures city by value, because the session calls this after CityOptions has returned. The
  // path is ignored: each run gets a fresh in-memory store, so no run inherits another's progress.
  o.openStore = [city](const fs::path&) {
    auto store = std::make_unique<engine::MemoryStore>();
    // A returning player (no tutorial) on that city with money for every fire.
    store->SetInt(game::kKeyNumberPlayGame, 1);
    store->SetInt(game::kKeyIndexLevelMap, city);
    // A one followed by thirty zeros, kept as text because it is far beyond a 64-bit integer.
    store->SetString(game::kKeyTotalMoney, "1" + std::string(30, '0'));
    store->Flush();
    return std::unique_ptr<engine::SavedStore>(std::move(store));
  };
  return o;
}

// One minute in a city: a building set alight after a second, trucks called until its crew is
// complete, a second building a little after the first is out.
bool PlayCity(SoundReport& report, const fs::path& content, const fs::path& save, int city, double seconds,
              std::map<std::string, Usage>* usage, int* cityCount, std::string& name, std::vector<float>& stereo) {
  Session session(CityOptions(content, save, city));
  Mixer mixer(report.clips, report.sampleRate);
  session.SetAudioOutput(&mixer);
  if (!session.Boot()) {
    for (const auto& e : session.errors()) report.problems.push_back(e);
    return false;
  }
  engine::World& world = session.world();
  for (const auto& [clip, c] : report.clips.clips) world.audio().SetClipLength(clip, c.seconds());
  // Read before the check for buildings below, so the clip volumes are known even when this city
  // cannot be played.
  if (usage) *usage = ReadUsage(world);
  game::GameManager* gm = game::GameManager::Of(&world);
  if (gm && cityCount) *cityCount = static_cast<int>(gm->listLevelMap.size());
  game::City* map = gm ? gm->GetCurrentCity() : nullptr;
  if (map == nullptr || map->levelBuildings.empty()) {
    report.problems.push_back("city " + std::to_string(city) + " has no buildings to set alight");
    return false;
  }
  name = map->nameMap;
  size_t lit = 0;
  double nextFire = 1, nextCall = 0;
  // Sixty frames to the second: a 60 s run takes 3600.
  const int frames = static_cast<int>(seconds * 60);
  for (int f = 0; f < frames; ++f) {
    // Worked out from the frame number, not summed, so rounding errors do not build up over the
    // run.
    double t = f / 60.0;
    game::BuildingManager* burning = nullptr;
    for (game::BuildingManager* b : map->levelBuildings)
      if (b && b->buildState == game::BuildingState::burnt) burning = b;
    // One fire at a time, and at least 25 s between starts. The first is lit at 1 s, setting
    // nextFire to 26: if it is out by 20 s the next waits until 26, if it lasts until 40 s the
    // next follows at once.
    if (!burning && t >= nextFire && lit < map->levelBuildings.size()) {
      // lit advances even when the building is null, has no title or is not clean, so each
      // building gets one try and a skipped one still uses up its 25 s.
      game::BuildingManager* b = map->levelBuildings[lit++];
      if (b && b->myTitle && b->buildState == game::BuildingState::clean) b->myTitle->ButFire();
      nextFire = t + 25;
      nextCall = t + 1;
    }
    // Calls every half second until as many firemen are registered as the building needs; the
    // first call comes a second after lighting.
    if (burning && t >= nextCall && burning->numberFiremanRegister < burning->numberFireman) {
      game::FireDispatch::Of(*gm).ButCallFirecar();  // the call button: refused while no truck is ready; tried again soon
      nextCall = t + 0.5;
    }
    session.Frame(1.0f / 60);
    // Rendered after the frame and up to the world's own time, so the sound keeps step with the
    // game.
    mixer.RenderUntil(world.time().time);
  }
  session.Quit();
  // Copied out because the mixer ends with this function.
  stereo = mixer.output();
  return true;
}

}  // namespace

SoundReport MeasureSounds(const fs::path& content, double citySeconds, int sampleRate,
                          const std::function<void(const std::string&)>& progress) {
  SoundReport report;
  if (progress) progress("making the clips");
  // A rate of zero or less means the one given in the content's recipes.
  report.sampleRate = sampleRate > 0 ? sampleRate : ReadRecipes(content / "sounds.json").sampleRate;
  report.clips = LoadClips(content / "sounds.json", report.sampleRate);
  report.problems = report.clips.problems;

  fs::path scratch = fs::temp_directory_path() / ("firetown-sounds-" + std::to_string(::getpid()));
  std::map<std::string, Usage> usage;
  std::vector<SoundLevel> cityLevels;
  int cityCount = 1;
  // cityCount starts at 1 so that the first run happens; that run replaces it with the real number
  // and the loop goes on from there. A city that cannot be played ends the tour, but what was
  // measured so far is still reported.
  for (int city = 0; city < cityCount; ++city) {
    std::string name;
    std::vector<float> stereo;
    if (progress && citySeconds > 0)
      progress("playing city " + std::to_string(city + 1) + (city == 0 ? "" : " of " + std::to_string(cityCount)) +
               " for " + std::to_string(static_cast<int>(citySeconds)) + " s");
    // The first run also reads how the scene uses each clip; it is one frame long when no
    // city minutes are asked for.
    if (!PlayCity(report, content, scratch / ("city" + std::to_string(city) + ".db"), city,
                  citySeconds > 0 ? citySeconds : 1.0 / 60, city == 0 ? &usage : nullptr, city == 0 ? &cityCount : nullptr,
                  name, stereo))
      break;
    // The single frame was needed for the volumes alone, so its sound is not reported.
    if (citySeconds <= 0) break;
    // The buffer interleaves left and right, hence the halving: 5,292,000 samples at 44,100 Hz are
    // 60 s. This must come before stereo is moved into the report below.
    SoundLevel l{name, "city", stereo.size() / 2.0 / report.sampleRate, PeakDb(stereo),
                 LoudnessDb(stereo, report.sampleRate, 2), 0};
    // The mix was made with the play volumes in it, so there is nothing left to correct.
    l.heardDb = l.loudnessDb;
    cityLevels.push_back(l);
    report.cities.push_back({name, std::move(stereo)});
  }
  std::error_code ignored;
  // Uses the error-code form so that a failed clean-up does not throw away the finished report.
  fs::remove_all(scratch, ignored);

  for (const auto& [name, clip] : report.clips.clips) {
    std::vector<float> samples = ToFloat(clip);
    // A clip the scene does not name counts as an effect at the one-shot volume, or at 1 when no
    // usage could be read.
    auto use = usage.count(name) ? usage[name] : Usage{"effect", usage.count("__effects") ? usage["__effects"].volume : 1};
    SoundLevel l{name, use.kind, clip.seconds(), PeakDb(samples), LoudnessDb(samples, clip.sampleRate), 0};
    // A clip measured at -18 dB and played at volume 0.5 is heard at about -24 dB.
    l.heardDb = l.loudnessDb + Db(use.volume);
    report.levels.push_back(l);
  }
  // Cities go after the clips, so they form the last rows of the table.
  for (auto& l : cityLevels) report.levels.push_back(l);
  return report;
}

std::string FormatLevels(const std::vector<SoundLevel>& levels) {
  std::string out = "| sound | kind | seconds | peak dBFS | loudness dB | as heard dB |\n|---|---|---:|---:|---:|---:|\n";
  char line[256];
  for (const auto& l : levels) {
    // The fields must follow the column order of the heading above. A row holds at most 255
    // characters.
    std::snprintf(line, sizeof line, "| %s | %s | %.2f | %.1f | %.1f | %.1f |\n", l.name.c_str(), l.kind.c_str(), l.seconds,
                  l.peakDb, l.loudnessDb, l.heardDb);
    out += line;
  }
  return out;
}

}  // namespace app::audio
