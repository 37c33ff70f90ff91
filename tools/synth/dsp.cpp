/*
 * Makes sound one sample at a time: seed mixing for repeatable noise, a phase-counting oscillator,
 * an exponential envelope and a recursive filter. The three classes keep running state between
 * calls, so next() or process() must be called once per sample, in order. Times and frequencies
 * turn into per-sample steps through kSampleRate.
 */
#include "tools/synth/dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

uint64_t mixSeed(uint64_t a, uint64_t b) {
  uint64_t z = a + 0x9E3779B97F4A7C15ull * (b + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t hashName(std::string_view name) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

namespace {

// The correction that rounds off a unit jump at phase 0 of a ramp.
double blep(double t, double dt) {
  // The sample just after the jump: t / dt runs from 0 to 1 and the correction from -1 to 0. With
  // dt = 0.01 and t = 0.005 it is 0.5 + 0.5 - 0.25 - 1 = -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double wrap(double p) { return p - std::floor(p); }

}  // namespace

Oscillator::Oscillator(Wave wave, double width, uint64_t seed)
    : wave_(wave), width_(std::clamp(width, 0.05, 0.95)), noise_(seed) {}

double Oscillator::next(double freq, double pm) {
  // Half a cycle per sample is the limit, so the two zones that blep() corrects never overlap.
  const double dt = std::min(std::abs(freq) / kSampleRate, 0.5);
  // The shift counts for this sample alone; only `dt` accumulates in phase_.
  const double p = wrap(phase_ + pm);
  phase_ = wrap(phase_ + dt);
  switch (wave_) {
    case Wave::Sine:
      return std::sin(2.0 * kPi * p);
    case Wave::Triangle:
      return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Saw:
      return 2.0 * p - 1.0 - blep(p, dt);
    case Wave::Square:
    case Wave::Pulse: {
      const double w = wave_ == Wave::Square ? 0.5 : width_;
      double v = p < w ? 1.0 : -1.0;
      // The rise sits at phase 0 and the fall at w; adding 1 - w moves the fall to phase 0, where
      // blep() expects it.
      v += blep(p, dt) - blep(wrap(p + 1.0 - w), dt);
      return v - (2.0 * w - 1.0);  // no offset, whatever the width
    }
    case Wave::Noise:
      return bipolar(noise_);
  }
  return 0.0;
}

double fallFactor(double seconds) {
  if (seconds <= 0.0) return 0.0;
  // 60 dB is a factor of 0.001: for 0.5 s this is applied 22050 times to get there.
  return std::pow(10.0, -3.0 / (seconds * kSampleRate));
}

namespace {
constexpr double kInaudible = 1e-4;  // -80 dB
}

Envelope::Envelope(const Adsr& adsr)
    : adsr_(adsr),
      attackStep_(1.0 / std::max(1.0, adsr.attack * kSampleRate)),
      decayFactor_(fallFactor(adsr.decay)),
      releaseFactor_(fallFactor(std::max(adsr.release, 0.002))) {
  adsr_.sustain = std::clamp(adsr_.sustain, 0.0, 1.0);
}

double Envelope::next() {
  switch (stage_) {
    case Stage::Attack:
      level_ += attackStep_;
      if (level_ >= 1.0) {
        level_ = 1.0;
        stage_ = Stage::Decay;
      }
      break;
    case Stage::Decay:
      level_ = adsr_.sustain + (level_ - adsr_.sustain) * decayFactor_;
      // With a sustain above zero the voice holds there until release() is called.
      if (adsr_.sustain <= 0.0 && level_ < kInaudible) stage_ = Stage::Done;
      break;
    case Stage::Release:
      level_ *= releaseFactor_;
      if (level_ < kInaudible) stage_ = Stage::Done;
      break;
    case Stage::Done:
      level_ = 0.0;
      break;
  }
  return level_;
}

void Envelope::release() {
  // The fall starts from the present level, even in mid-attack, so the level does not jump.
  if (stage_ != Stage::Done) stage_ = Stage::Release;
}

Filter::Filter(FilterType type, double cutoff, double q) : type_(type) { tune(cutoff, q); }

void Filter::tune(double cutoff, double q) {
  // The ceiling is 19845 Hz, below half the sample rate. z1_ and z2_ stay untouched, so a sweep
  // carries on without a restart.
  const double f = std::clamp(cutoff, 10.0, 0.45 * kSampleRate);
  const double w = 2.0 * kPi * f / kSampleRate;
  if (type_ == FilterType::Lowpass1 || type_ == FilterType::Highpass1) {
    const double p = std::exp(-w);
    if (type_ == FilterType::Lowpass1) {
      b0_ = 1.0 - p;
      b1_ = 0.0;
    } else {
      b0_ = (1.0 + p) / 2.0;
      b1_ = -b0_;
    }
    b2_ = 0.0;
    a1_ = -p;
    a2_ = 0.0;
    return;
  }
  const double cw = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
  const double a0 = 1.0 + alpha;
  switch (type_) {
    case FilterType::Lowpass:
      b0_ = (1.0 - cw) / 2.0;
      b1_ = 1.0 - cw;
      b2_ = b0_;
      break;
    case FilterType::Highpass:
      b0_ = (1.0 + cw) / 2.0;
      b1_ = -(1.0 + cw);
      b2_ = b0_;
      break;
    default:  // band-pass, unity gain at the centre
      b0_ = alpha;
      b1_ = 0.0;
      b2_ = -alpha;
      break;
  }
  b0_ /= a0;
  b1_ /= a0;
  b2_ /= a0;
  a1_ = -2.0 * cw / a0;
  a2_ = (1.0 - alpha) / a0;
}

double Filter::process(double x) {
  const double y = b0_ * x + z1_;
  // This needs the z2_ of the previous sample, so z2_ is updated last.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

}  // namespace synth
