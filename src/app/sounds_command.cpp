// firetown sounds: render every clip and a minute of each city's mix to WAV files and print
// their peak and loudness, so the mix is measured rather than guessed.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/audio/mix_report.h"
#include "app/audio/mixer.h"
#include "app/cli.h"
#include "app/paths.h"
#include "app/progress.h"
#include "engine/log.h"

namespace app {

// Measures the content's sounds and writes them out as WAV files: MeasureSounds does the synthesis
// and mixing in one call and returns a report, from which the clips, the city mixes and the level
// table are then written. The output folders are made first, so a bad --out fails before the long
// work starts. Problems in the report and failed writes are printed but stop nothing; they only
// turn the exit code to 1.
int RunSounds(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(
        "usage: firetown sounds --out DIR [--content DIR] [--seconds N] [--rate HZ]\n"
        "\n"
        "Synthesises every clip of the content's sounds.json and writes it to DIR/clips/NAME.wav\n"
        "(mono, as synthesised), then plays N seconds (default 60) of each city headless - a\n"
        "building set alight, trucks called, the fire put out - and mixes what a player would\n"
        "hear, music, effects and the town's loops panned by their place on screen, into\n"
        "DIR/city-K.wav (stereo). Prints the mix's rate and channels, then a table of each\n"
        "sound's peak (dBFS), loudness (dB, the mean power of its loud 50 ms blocks) and\n"
        "loudness at the volume the game plays it. --seconds 0 renders the clips only.\n"
        "--rate 44100 makes and mixes at 44.1 kHz, as for a device that asks for it (default:\n"
        "the rate of sounds.json, 48000). Exits 1 when a recipe has a problem or a file cannot\n"
        "be written.\n",
        stdout);
    return 0;
  }
  auto out = args.Value("--out");
  if (!out) throw UsageError("--out DIR is required");
  auto contentArg = args.Value("--content");
  std::filesystem::path content = contentArg ? std::filesystem::path(*contentArg) : DefaultContentDir();
  // Zero is a valid length and differs from leaving the option out: --seconds 0 stays 0, while no
  // option gives 60.
  int seconds = static_cast<int>(args.Int("--seconds", 0, 600).value_or(60));
  // Zero lies outside the accepted 8000 to 96000, so it can stand for no rate given, which leaves
  // the choice to sounds.json.
  int rate = static_cast<int>(args.Int("--rate", 8000, 96000).value_or(0));
  if (!args.Rest().empty()) throw UsageError("unexpected argument");

  std::filesystem::path dir(*out);
  std::error_code ec;
  // Creates DIR and DIR/clips together; folders that already exist are no error, so a second run
  // can reuse them.
  std::filesystem::create_directories(dir / "clips", ec);
  if (ec) {
    std::fprintf(stderr, "firetown sounds: cannot create %s: %s\n", (dir / "clips").c_str(), ec.message().c_str());
    return 1;
  }
  // The trucks' routes and the scratch saves' notes would bury the table; recipe problems
  // come back in the report.
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  ProgressLine progress("firetown sounds");
  audio::SoundReport report =
      audio::MeasureSounds(content, seconds, rate, [&progress](const std::string& what) { progress.Show(what); });
  // Ends the progress display before the problems and the table are printed.
  progress.Done();
  bool ok = report.problems.empty();
  for (const auto& p : report.problems) std::fprintf(stderr, "firetown sounds: %s\n", p.c_str());
  // Each clip is written at its own sample rate with one channel, while the city mixes below share
  // the report's rate and have two.
  for (const auto& [name, clip] : report.clips.clips) {
    auto path = dir / "clips" / (name + ".wav");
    if (!audio::WriteWav(path, audio::ToFloat(clip), clip.sampleRate, 1)) {
      std::fprintf(stderr, "firetown sounds: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  for (size_t i = 0; i < report.cities.size(); ++i) {
    // Numbered from zero in report order, so the first city is city-0.wav.
    auto path = dir / ("city-" + std::to_string(i) + ".wav");
    if (!audio::WriteWav(path, report.cities[i].stereo, report.sampleRate, 2)) {
      std::fprintf(stderr, "firetown sounds: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  // The table goes to stdout and the problems to stderr, so redirecting the output keeps the table
  // apart; it is printed even when a write failed.
  std::cout << "mix: " << report.sampleRate << " Hz stereo (clips mono, panned by their place on screen)\n"
            << audio::FormatLevels(report.levels);
  return ok ? 0 : 1;
}

}  // namespace app
