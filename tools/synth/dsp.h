#pragma once
// The building blocks every sound is made of: seeded noise, oscillators,
// envelopes and filters. All run one sample at a time at kSampleRate.

#include <cstdint>
#include <string_view>

#include "engine/time/random.h"

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Seeds are derived, never drawn: the same recipe gives the same bytes, and
// editing one track leaves the noise of every other track as it was.
uint64_t mixSeed(uint64_t a, uint64_t b);
uint64_t hashName(std::string_view name);

// Uniform in [-1, 1).
inline double bipolar(engine::Random& r) { return 2.0 * r.next() - 1.0; }

enum class Wave { Sine, Triangle, Square, Pulse, Saw, Noise };

// Square, pulse and saw carry a polynomial correction at each jump, which
// keeps high notes from folding back into harsh, unrelated tones.
class Oscillator {
 public:
  Oscillator(Wave wave, double width, uint64_t seed);
  // One sample at `freq` Hz; `pm` shifts the phase (in cycles) for FM.
  double next(double freq, double pm = 0.0);

 private:
  Wave wave_;
  double width_;
  double phase_ = 0.0;
  engine::Random noise_;
};

// Times in seconds. Decay and release are exponential and count as over
// once they have fallen by 60 dB, so a decay of 0.5 rings for half a second.
struct Adsr {
  double attack = 0.005;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.05;
};

class Envelope {
 public:
  explicit Envelope(const Adsr& adsr);
  double next();
  void release();
  // Fallen below hearing: the voice may stop here without a click.
  bool done() const { return stage_ == Stage::Done; }

 private:
  enum class Stage { Attack, Decay, Release, Done };
  Adsr adsr_;
  Stage stage_ = Stage::Attack;
  double level_ = 0.0;
  double attackStep_;
  double decayFactor_;
  double releaseFactor_;
};

// Per-sample factor of an exponential fall of 60 dB over `seconds`.
double fallFactor(double seconds);

enum class FilterType { Lowpass, Highpass, Bandpass, Lowpass1, Highpass1 };

// Two-pole filters (and one-pole ones, gentler) that may be retuned while
// they run, for sweeps.
class Filter {
 public:
  Filter() = default;
  Filter(FilterType type, double cutoff, double q);
  void tune(double cutoff, double q);
  double process(double x);

 private:
  FilterType type_ = FilterType::Lowpass;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

}  // namespace synth
