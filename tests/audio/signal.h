#pragma once
// Small measures of synthesised samples, so tests can check envelopes and spectra by number.
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/audio/synth.h"

namespace signal_check {

inline std::vector<double> Samples(const app::audio::Clip& clip) {
  std::vector<double> out(clip.samples.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = clip.samples[i] / 32767.0;
  return out;
}

// RMS of [from, to) seconds.
inline double Rms(const std::vector<double>& x, int rate, double from, double to) {
  size_t a = static_cast<size_t>(from * rate), b = std::min(x.size(), static_cast<size_t>(to * rate));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += x[i] * x[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

// The pitch of [from, to) seconds from its zero crossings (for tones with one main partial).
inline double Pitch(const std::vector<double>& x, int rate, double from, double to) {
  size_t a = static_cast<size_t>(from * rate), b = std::min(x.size(), static_cast<size_t>(to * rate));
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
  return crossings / 2.0 / (static_cast<double>(b - a) / rate);
}

// Power at one frequency (Goertzel), normalised so a full-scale sine there reads about 1.
inline double PowerAt(const std::vector<double>& x, int rate, double hz) {
  double w = 2 * 3.141592653589793 * hz / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (double v : x) {
    double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double p = s1 * s1 + s2 * s2 - c * s1 * s2;
  double n = static_cast<double>(x.size());
  return 4 * p / (n * n);
}

// How much of the signal lies in its quick changes: about 1.4 for white noise, near 0 for a
// deep rumble.
inline double Brightness(const std::vector<double>& x) {
  double d = 0, e = 0;
  for (size_t i = 1; i < x.size(); ++i) {
    d += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    e += x[i] * x[i];
  }
  return e > 0 ? std::sqrt(d / e) : 0;
}

inline double Peak(const std::vector<double>& x) {
  double p = 0;
  for (double v : x) p = std::max(p, std::fabs(v));
  return p;
}

}  // namespace signal_check
