// Synthesising the default content's sounds, which the window and the browser do after their
// first frame (a thread natively, slices between frames in the browser), and mixing a second
// of a busy town offline.
// Run: build/bench/bench_synth
#include <benchmark/benchmark.h>

#include "app/audio/mixer.h"
#include "app/audio/synth.h"

namespace {

const char* kRecipes = FIRETOWN_SOURCE_DIR "/content/sounds.json";

void BM_SynthesiseDefaultSounds(benchmark::State& state) {
  for (auto _ : state) {
    app::audio::ClipSet set = app::audio::LoadClips(kRecipes);
    benchmark::DoNotOptimize(set.clips.size());
  }
}
BENCHMARK(BM_SynthesiseDefaultSounds)->Unit(benchmark::kMillisecond);

// Every clip of the content looping at once on its own voice: far more than the game ever
// plays, so a bound on the mixer's cost per second of sound.
void BM_MixEveryClipForOneSecond(benchmark::State& state) {
  app::audio::ClipSet set = app::audio::LoadClips(kRecipes);
  for (auto _ : state) {
    app::audio::Mixer mixer(set, app::audio::kDefaultSampleRate);
    uint64_t source = 1;
    for (const auto& [name, clip] : set.clips) {
      engine::AudioEvent e;
      e.source = source++;
      e.clip = name;
      e.loop = true;
      e.volume = 0.1f;
      mixer.OnEvent(e);
    }
    mixer.RenderUntil(1.0);
    benchmark::DoNotOptimize(mixer.output().data());
  }
  state.counters["voices"] = static_cast<double>(set.clips.size());
}
BENCHMARK(BM_MixEveryClipForOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
