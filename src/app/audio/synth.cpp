#include "app/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace app::audio {
namespace {

using nlohmann::json;
constexpr double kTau = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr int kNoiseReferenceRate = 22050;  // the rate the recipes' noise levels were set at

enum class Wave { Sine, Square, Triangle, Saw, Noise, Crackle };

// An unknown name leaves w as it was, so the caller reports it and the voice plays on with its
// default, a sine.
bool ParseWave(const std::string& s, Wave& w) {
  if (s == "sine") w = Wave::Sine;
  else if (s == "square") w = Wave::Square;
  else if (s == "triangle") w = Wave::Triangle;
  else if (s == "saw") w = Wave::Saw;
  else if (s == "noise") w = Wave::Noise;
  else if (s == "crackle") w = Wave::Crackle;
  else return false;
  return true;
}

struct Noise {
  // The start value is fixed to make clips repeatable. It must not be zero: shifting and xoring
  // zero gives zero for ever.
  uint32_t state = 0x9E3779B9u;
  float Next() { return Unit() * 2 - 1; }
  float Unit() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 4294967295.0f;
  }
};

// Everything one voice says about how its notes sound.
struct Voice {
  Wave wave = Wave::Sine;
  double volume = 1;
  double start = 0;
  // Attack, decay and release are in seconds, sustain is a level from 0 to 1. Sustain counts only
  // when decay is above 0; see Envelope.
  double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
  std::vector<double> freq{440};  // a tone's pitch points, swept through in order
  double sweep = 0;               // seconds the points span; 0 = the whole tone
  double dropSemis = 0, dropSeconds = 0;  // each note starts this much higher and falls to pitch
  double vibRate = 0, vibDepth = 0;       // Hz, semitones
  double tremRate = 0, tremDepth = 0;     // Hz, 0..1 of the level
  // The modulator's frequency as a multiple of the tone's, its strength, and the seconds in which
  // that strength falls to 1/e; fmDecay 0 keeps it constant.
  double fmRatio = 0, fmIndex = 0, fmDecay = 0;
  int layers = 1;
  double detune = 0;  // cents between the outermost layers and the middle
  // Filter cutoffs in Hz at the start and end of a note; a "from" of 0 leaves that filter out.
  double lowFrom = 0, lowTo = 0, highFrom = 0, highTo = 0, resonance = 0.707;
  double density = 30;  // crackle: pops per second
};

// A state-variable filter in its trapezoidal form: stable while its cutoff moves.
struct Svf {
  // The filter's memory from one sample to the next, so each layer and each filter needs an Svf of
  // its own.
  double ic1 = 0, ic2 = 0;
  // Here g is tan(pi * cutoff / rate) and k is 1 / resonance. One step yields both the low-pass
  // and the high-pass output, and the caller takes the one it wants.
  void Run(double v0, double g, double k, double& low, double& high) {
    double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    double v3 = v0 - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    high = v0 - k * v1 - v2;
  }
};

// Moves by equal ratios, as pitch is heard: halfway from 200 to 800 is 400, not 500. A ratio needs
// two positive ends, so otherwise the start value is held.
double Glide(double from, double to, double k) {
  if (from <= 0 || to <= 0 || from == to) return from;
  return from * std::pow(to / from, std::clamp(k, 0.0, 1.0));
}

// The pitch at time t of a list of points spread evenly over `span` seconds.
double SweepAt(const std::vector<double>& points, double span, double t) {
  // The list must not be empty. With points 400, 800, 600 over 1 s, t = 0.25 gives x = 0.5, which
  // is halfway from 400 to 800, about 566 Hz.
  if (points.size() == 1 || span <= 0) return points.front();
  double x = std::clamp(t / span, 0.0, 1.0) * static_cast<double>(points.size() - 1);
  // At the end of the span x equals the last index; stopping one short keeps points[i + 1] inside
  // the list.
  size_t i = std::min(static_cast<size_t>(x), points.size() - 2);
  return Glide(points[i], points[i + 1], x - static_cast<double>(i));
}

double Envelope(const Voice& v, double t, double length, double attack, double release) {
  if (t < 0 || t > length) return 0;
  auto held = [&](double at) {
    if (attack > 0 && at < attack) return at / attack;
    // Since exp(-4.6) is about 0.01, the level has covered 99% of the way to sustain when the
    // decay time is up, and the step to the plain sustain level is tiny.
    if (v.decay > 0 && at < attack + v.decay) return v.sustain + (1 - v.sustain) * std::exp(-4.6 * (at - attack) / v.decay);
    return v.decay > 0 ? v.sustain : 1.0;
  };
  double releaseAt = length - release;
  if (release > 0 && t > releaseAt) {
    // The fade is squared: for a 1 s note with a 0.2 s release, t = 0.9 gives x = 0.5 and a
    // quarter of the held level.
    double x = (t - releaseAt) / release;
    // A release longer than the note overlaps the attack: the rise is faded as it goes.
    return held(releaseAt > attack ? releaseAt : t) * (1 - x) * (1 - x);
  }
  return held(t);
}

double WaveSample(Wave w, double phase, Noise& noise, double& pop, double popDecay, double popChance) {
  // Phase is counted in cycles and only its fraction matters, so the caller may let it grow and
  // may add offsets of either sign.
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(p * kTau);
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Saw: return (2 * p - 1) * 0.8;
    case Wave::Noise: return noise.Next();
    case Wave::Crackle:
      // Sparse pops of random strength, each a few milliseconds of decaying noise.
      if (noise.Unit() < popChance) pop = 0.35 + 0.65 * noise.Unit();
      // The caller keeps pop between samples, so one strike rings on while it shrinks by a fixed
      // factor each time.
      pop *= popDecay;
      return pop * noise.Next();
  }
  return 0;
}

// Adds one note (or tone) of the voice into the mix, every layer of it. What the layers share
// (pitch curve, level, filter coefficients) is worked out once per note: a browser makes its
// clips on the main thread, between frames.
void AddNote(std::vector<float>& mix, int rate, double start, double length, const std::vector<double>& points,
             double span, const Voice& v, double attack, double release, Noise& noise) {
  size_t first = static_cast<size_t>(std::max(0.0, start * rate));
  size_t count = static_cast<size_t>(length * rate);
  if (mix.size() < first + count) mix.resize(first + count, 0);
  int layers = std::clamp(v.layers, 1, 8);
  double layerGain = v.volume / std::sqrt(static_cast<double>(layers));
  double nyquistSafe = 0.45 * rate;
  double k = 1 / std::clamp(v.resonance, 0.3, 20.0);
  double popDecay = std::exp(-1.0 / (0.004 * rate)), popChance = v.density / rate;
  // White noise spreads its power up to half the rate: scaled so each hertz of it is as loud
  // at any rate as at 22.05 kHz, a filtered noise (a hiss, a murmur) sounds the same made at
  // 48 kHz as it was made at 22.05.
  const bool noisy = v.wave == Wave::Noise || v.wave == Wave::Crackle;
  const double noiseGain = noisy ? std::sqrt(rate / static_cast<double>(kNoiseReferenceRate)) : 1;
  bool fm = v.fmIndex != 0 && v.fmRatio > 0;
  auto cutoff = [&](double from, double to, double along) { return std::tan(kPi * std::min(Glide(from, to, along), nyquistSafe) / rate); };
  thread_local std::vector<double> pitch, level, fmIndex, lowG, highG;
  pitch.resize(count);
  level.resize(count);
  fmIndex.assign(fm ? count : 0, v.fmIndex);
  lowG.assign(count, v.lowFrom > 0 ? cutoff(v.lowFrom, v.lowTo, 0) : 0);
  highG.assign(count, v.highFrom > 0 ? cutoff(v.highFrom, v.highTo, 0) : 0);
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double f = SweepAt(points, span, t);
    if (v.dropSemis != 0 && v.dropSeconds > 0) f *= std::pow(2.0, v.dropSemis * std::exp(-5 * t / v.dropSeconds) / 12);
    if (v.vibDepth != 0) f *= std::pow(2.0, v.vibDepth * std::sin(kTau * v.vibRate * t) / 12);
    pitch[i] = f / rate;
    double g = layerGain * Envelope(v, t, length, attack, release);
    if (v.tremDepth > 0) g *= 1 - std::clamp(v.tremDepth, 0.0, 1.0) * (0.5 - 0.5 * std::cos(kTau * v.tremRate * t));
    level[i] = g;
    if (fm && v.fmDecay > 0) fmIndex[i] = v.fmIndex * std::exp(-t / v.fmDecay);
    double along = length > 0 ? t / length : 0;
    if (v.lowFrom > 0 && v.lowTo != v.lowFrom) lowG[i] = cutoff(v.lowFrom, v.lowTo, along);
    if (v.highFrom > 0 && v.highTo != v.highFrom) highG[i] = cutoff(v.highFrom, v.highTo, along);
  }
  for (int l = 0; l < layers; ++l) {
    double cents = layers > 1 ? v.detune * (2.0 * l / (layers - 1) - 1) : 0;
    double ratio = std::pow(2.0, cents / 1200);
    double phase = layers > 1 ? noise.Unit() : 0, modPhase = 0, pop = 0;
    Svf low, high;
    for (size_t i = 0; i < count; ++i) {
      double step = pitch[i] * ratio;
      phase += step;
      double offset = 0;
      if (fm) {
        modPhase += step * v.fmRatio;
        offset = fmIndex[i] * std::sin(kTau * modPhase) / kTau;  // phase modulation, in cycles
      }
      double s = WaveSample(v.wave, phase + offset, noise, pop, popDecay, popChance);
      double lo = 0, hi = 0;
      if (v.lowFrom > 0) {
        low.Run(s, lowG[i], k, lo, hi);
        s = lo;
      }
      if (v.highFrom > 0) {
        high.Run(s, highG[i], k, lo, hi);
        s = hi;
      }
      mix[first + i] += static_cast<float>(s * level[i] * noiseGain);
    }
  }
}

// A short room: four damped feedback combs into two all-passes. A loop is run twice so its
// tail wraps round into its start and the loop stays seamless; a one-off clip gets longer.
void AddReverb(std::vector<float>& mix, int rate, double wet, double seconds, bool loop) {
  if (wet <= 0 || seconds <= 0 || mix.empty()) return;
  // Delay times in seconds. They share no simple ratio, so the echoes do not pile up on the same
  // moments.
  static const double kComb[4] = {0.0297, 0.0371, 0.0411, 0.0437}, kPass[2] = {0.005, 0.0017};
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    double gain = 0, damped = 0;
  } combs[4];
  struct Pass {
    std::vector<float> line;
    size_t at = 0;
  } passes[2];
  for (int i = 0; i < 4; ++i) {
    combs[i].line.assign(std::max<size_t>(1, static_cast<size_t>(kComb[i] * rate)), 0);
    // Sets the loss per trip so the echo is down 60 dB after `seconds`, before damping: a 0.0297 s
    // line and 1 s give a gain of about 0.81.
    combs[i].gain = std::pow(10.0, -3 * kComb[i] / seconds);
  }
  for (int i = 0; i < 2; ++i) passes[i].line.assign(std::max<size_t>(1, static_cast<size_t>(kPass[i] * rate)), 0);
  if (!loop) mix.resize(mix.size() + static_cast<size_t>(seconds * rate), 0);
  // The input is copied because mix is overwritten sample by sample, and a loop reads the whole
  // input a second time.
  std::vector<float> dry = mix;
  for (int round = 0; round < (loop ? 2 : 1); ++round)
    for (size_t n = 0; n < dry.size(); ++n) {
      // The four combs are summed, so each is fed a quarter of the input.
      double in = dry[n] * 0.25, out = 0;
      for (auto& c : combs) {
        double y = c.line[c.at];
        c.damped = y * 0.7 + c.damped * 0.3;  // the walls soak up the highs first
        c.line[c.at] = static_cast<float>(in + c.damped * c.gain);
        if (++c.at == c.line.size()) c.at = 0;
        out += y;
      }
      for (auto& p : passes) {
        double b = p.line[p.at];
        double y = -0.5 * out + b;
        p.line[p.at] = static_cast<float>(out + 0.5 * y);
        if (++p.at == p.line.size()) p.at = 0;
        out = y;
      }
      // Only the last round is written. For a loop the first round just fills the delay lines with
      // the tail that the start should hear.
      if (round == (loop ? 1 : 0)) mix[n] = static_cast<float>(dry[n] + wet * out);
    }
}

// A number, or [from, to]; false when neither.
bool ReadRange(const json& j, double& from, double& to) {
  // A single number fills both ends, so the cutoff does not glide. On failure neither end is
  // touched and the voice's defaults stay.
  if (j.is_number()) {
    from = to = j.get<double>();
    return true;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    from = j[0].get<double>();
    to = j[1].get<double>();
    return true;
  }
  return false;
}

bool ReadPair(const json& v, const char* key, double& a, double& b) {
  // A missing key is no error and keeps the defaults. Both values are checked before either is
  // written, so a bad pair changes nothing.
  if (!v.contains(key)) return true;
  const json& j = v[key];
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  a = j[0].get<double>();
  b = j[1].get<double>();
  return true;
}

}  // namespace

// Reads a letter in either case, an optional # or b, and an octave that may be negative. Anything
// else gives NaN, which SynthesiseClip reports as not a note.
double NoteFrequency(const std::string& note) {
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2) return std::numeric_limits<double>::quiet_NaN();
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return std::numeric_limits<double>::quiet_NaN();
  int semis = kSemis[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') ++semis, ++i;
  else if (note[i] == 'b') --semis, ++i;
  if (i >= note.size()) return std::numeric_limits<double>::quiet_NaN();
  int octave = 0;
  bool negative = note[i] == '-';
  if (negative) ++i;
  if (i >= note.size()) return std::numeric_limits<double>::quiet_NaN();
  for (; i < note.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(note[i]))) return std::numeric_limits<double>::quiet_NaN();
    octave = octave * 10 + (note[i] - '0');
  }
  if (negative) octave = -octave;
  // C4 is note 60 and A4 is (4 + 1) * 12 + 9 = 69, which gives 440 Hz. The octave is that of the
  // letter, so B#4 comes to 72, the same as C5.
  int midi = (octave + 1) * 12 + semis;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Clip SynthesiseClip(const std::string& name, const json& recipe, int rate, std::vector<std::string>& problems) {
  auto problem = [&](const std::string& what) { problems.push_back("sound \"" + name + "\": " + what); };
  Clip clip;
  clip.sampleRate = rate;
  clip.loop = recipe.value("loop", false);
  float clipVolume = recipe.value("volume", 1.0f);
  std::vector<float> mix;
  Noise noise;
  double loopLength = 0;  // whole bars of the sequences
  const json voices = recipe.value("voices", json::array());
  if (!voices.is_array() || voices.empty()) problem("needs a list of voices");
  for (size_t vi = 0; vi < (voices.is_array() ? voices.size() : 0); ++vi) {
    const json& j = voices[vi];
    std::string where = "voice " + std::to_string(vi);
    if (!j.is_object()) {
      problem(where + " must be an object");
      continue;
    }
    Voice v;
    if (!ParseWave(j.value("wave", "sine"), v.wave)) problem(where + ": unknown wave \"" + j.value("wave", "") + "\"");
    v.volume = j.value("volume", 1.0);
    v.start = j.value("start", 0.0);
    v.attack = j.value("attack", 0.005);
    v.release = j.value("release", 0.05);
    // A valid adsr replaces the separate attack and release read above; an invalid one is reported
    // and leaves them standing.
    if (j.contains("adsr")) {
      const json& e = j["adsr"];
      if (e.is_array() && e.size() == 4 && std::all_of(e.begin(), e.end(), [](const json& x) { return x.is_number(); })) {
        v.attack = e[0].get<double>();
        v.decay = e[1].get<double>();
        v.sustain = std::clamp(e[2].get<double>(), 0.0, 1.0);
        v.release = e[3].get<double>();
      } else {
        problem(where + ": adsr must be [attack, decay, sustain, release]");
      }
    }
    v.attack = std::max(0.0, v.attack);
    v.decay = std::max(0.0, v.decay);
    v.release = std::max(0.0, v.release);
    if (!ReadPair(j, "vibrato", v.vibRate, v.vibDepth)) problem(where + ": vibrato must be [rate Hz, depth semitones]");
    if (!ReadPair(j, "tremolo", v.tremRate, v.tremDepth)) problem(where + ": tremolo must be [rate Hz, depth 0..1]");
    if (!ReadPair(j, "fm", v.fmRatio, v.fmIndex)) problem(where + ": fm must be [ratio, index]");
    v.fmDecay = j.value("fmDecay", 0.0);
    if (!ReadPair(j, "drop", v.dropSemis, v.dropSeconds)) problem(where + ": drop must be [semitones, seconds]");
    double layers = 1;
    if (!ReadPair(j, "detune", v.detune, layers)) problem(where + ": detune must be [cents, layers]");
    // ReadPair gives doubles, so the layer count is cut to a whole number here; AddNote limits it
    // to 1 to 8.
    v.layers = static_cast<int>(layers);
    if (j.contains("lowpass") && !ReadRange(j["lowpass"], v.lowFrom, v.lowTo)) problem(where + ": lowpass must be Hz or [from, to]");
    if (j.contains("highpass") && !ReadRange(j["highpass"], v.highFrom, v.highTo))
      problem(where + ": highpass must be Hz or [from, to]");
    v.resonance = j.value("resonance", 0.707);
    v.density = j.value("density", 30.0);
    // A voice is either a sequence of notes or one tone; when it has notes, its freq, seconds and
    // sweep are not read.
    if (j.contains("notes")) {
      double bpm = j.value("bpm", 120.0);
      int steps = std::max(1, j.value("steps", 2));
      // The share of a step that a note lasts. Above 1 a note rings on into the following steps.
      double gate = std::clamp(j.value("gate", 0.85), 0.05, 4.0);
      int repeat = std::max(1, j.value("repeat", 1));
      if (bpm <= 0) {
        problem(where + ": bpm must be positive");
        continue;
      }
      // At 120 bpm with 2 steps per beat a step is 0.25 s, and a gate of 0.85 makes the note
      // 0.2125 s.
      double step = 60.0 / bpm / steps;
      std::vector<std::string> notes;
      std::istringstream in(j.value("notes", ""));
      for (std::string n; in >> n;) notes.push_back(n);
      double t = v.start;
      double length = step * gate;
      // Every note of a voice is one length, so a pitch sounds alike each time: it is made
      // once and copied (tunes repeat their bars, drums their beat).
      std::map<double, std::vector<float>> made;
      auto AddCached = [&](double f, double at) {
        auto it = made.find(f);
        if (it == made.end()) {
          std::vector<float> note;
          // Attack and release are each held to half the note, so together they fit into it. The
          // note is made at time 0 in its own buffer, ready to be added anywhere.
          AddNote(note, rate, 0, length, {f}, 0, v, std::min(v.attack, length / 2), std::min(v.release, length / 2), noise);
          it = made.emplace(f, std::move(note)).first;
        }
        size_t from = static_cast<size_t>(std::max(0.0, at * rate));
        if (mix.size() < from + it->second.size()) mix.resize(from + it->second.size(), 0);
        for (size_t i = 0; i < it->second.size(); ++i) mix[from + i] += it->second[i];
      };
      for (int r = 0; r < repeat; ++r)
        for (const std::string& n : notes) {
          if (n != "-") {
            // "C4+E4+G4" sounds a chord.
            std::istringstream chord(n);
            for (std::string part; std::getline(chord, part, '+');) {
              double f = NoteFrequency(part);
              if (std::isnan(f))
                problem(where + ": \"" + part + "\" is not a note");
              else
                AddCached(f, t);
            }
          }
          // Rests and unreadable notes take up their step too, so the rest of the tune keeps its
          // timing.
          t += step;
        }
      // Round the loop up to a whole bar of four beats.
      double bar = 4 * 60.0 / bpm;
      // At 120 bpm a bar is 2 s, so a tune ending at 4.5 s loops at 6 s. The 1e-9 stops rounding
      // errors in t from adding an empty bar to a tune that ends on one. The longest voice sets
      // the loop.
      loopLength = std::max(loopLength, std::ceil((t - 1e-9) / bar) * bar);
    } else {
      if (j.contains("freq")) {
        const json& f = j["freq"];
        if (f.is_number()) {
          v.freq = {f.get<double>()};
        } else if (f.is_array() && !f.empty() && std::all_of(f.begin(), f.end(), [](const json& x) { return x.is_number(); })) {
          v.freq.clear();
          for (const json& x : f) v.freq.push_back(x.get<double>());
        } else {
          problem(where + ": freq must be Hz or a list of Hz to sweep through");
        }
      }
      double seconds = std::clamp(j.value("seconds", 0.2), 0.0, 60.0);
      v.sweep = j.value("sweep", 0.0);
      // Without a sweep time the pitch points are spread over the whole tone.
      AddNote(mix, rate, v.start, seconds, v.freq, v.sweep > 0 ? v.sweep : seconds, v, v.attack, v.release, noise);
    }
  }
  if (clip.loop && loopLength > 0) {
    // Notes that ring past the bar end wrap round to its start.
    size_t n = static_cast<size_t>(loopLength * rate);
    // Reads only from n upwards and writes only below it, so no sample is folded twice, even when
    // the tail is longer than the loop.
    for (size_t i = n; i < mix.size(); ++i) mix[i % n] += mix[i];
    mix.resize(n, 0);
  } else if (clip.loop && mix.size() > static_cast<size_t>(rate / 10)) {
    // A looping tone (a siren, a hiss) ends wherever its wave happens to be: its last 30 ms
    // are blended into its first so the end runs on into the start without a click.
    size_t x = static_cast<size_t>(rate * 0.03), n = mix.size() - x;
    // At i = 0 the result is entirely sample n, the one that followed the last sample kept, so the
    // wrap joins up; by the end of the blend only the clip's own start is left.
    for (size_t i = 0; i < x; ++i) {
      float k = static_cast<float>(i) / static_cast<float>(x);
      mix[i] = mix[i] * std::sqrt(k) + mix[n + i] * std::sqrt(1 - k);  // equal power: most loops are noise
    }
    mix.resize(n);
  }
  double wet = 0, room = 0;
  if (recipe.contains("reverb")) {
    const json& r = recipe["reverb"];
    if (r.is_array() && r.size() == 2 && r[0].is_number() && r[1].is_number()) {
      wet = std::clamp(r[0].get<double>(), 0.0, 1.0);
      room = std::clamp(r[1].get<double>(), 0.0, 4.0);
    } else {
      problem("reverb must be [wet 0..1, seconds]");
    }
  }
  AddReverb(mix, rate, wet, room, clip.loop);
  // A recipe that made nothing still gives 50 ms of silence, so a finished clip is never empty.
  if (mix.empty()) mix.resize(static_cast<size_t>(rate * 0.05), 0);
  clip.samples.resize(mix.size());
  // The clip's volume is applied before the clamp, so a loud mix can be turned down without being
  // cut off at full scale first.
  for (size_t i = 0; i < mix.size(); ++i)
    clip.samples[i] = static_cast<int16_t>(std::clamp(mix[i] * clipVolume, -1.0f, 1.0f) * 32767.0f);
  return clip;
}

Clip FallbackClip(int rate) {
  std::vector<std::string> ignored;
  return SynthesiseClip("fallback", json{{"volume", 0.4}, {"voices", {{{"wave", "sine"}, {"freq", 660}, {"seconds", 0.06}}}}}, rate,
                        ignored);
}

Recipes ReadRecipes(const std::filesystem::path& file) {
  Recipes recipes;
  std::ifstream in(file);
  if (!in) return recipes;
  try {
    json parsed = json::parse(in);
    recipes.sampleRate = std::clamp(parsed.value("sampleRate", kDefaultSampleRate), 8000, 96000);
    const json clips = parsed.value("clips", json::object());
    if (!clips.is_object()) {
      recipes.problems.push_back(file.string() + ": expected {\"clips\": {NAME: RECIPE, ...}}");
      return recipes;
    }
    for (auto it = clips.begin(); it != clips.end(); ++it) {
      if (!it.value().is_object()) {
        recipes.problems.push_back("sound \"" + it.key() + "\": a recipe is an object");
        continue;
      }
      recipes.clips.emplace_back(it.key(), it.value());
    }
  } catch (const json::exception& e) {
    recipes.problems.push_back(file.string() + ": " + e.what());
  }
  return recipes;
}

ClipSet LoadClips(const std::filesystem::path& file, int sampleRate) {
  Recipes recipes = ReadRecipes(file);
  ClipSet set;
  set.problems = std::move(recipes.problems);
  const int rate = sampleRate > 0 ? sampleRate : recipes.sampleRate;
  for (const auto& [name, recipe] : recipes.clips) set.clips[name] = SynthesiseClip(name, recipe, rate, set.problems);
  return set;
}

}  // namespace app::audio
