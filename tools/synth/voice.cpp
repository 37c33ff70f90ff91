#include "tools/synth/voice.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/notation.h"

namespace synth {

namespace {

constexpr double kMiddleC = 261.6255653;
constexpr double kLongest = 30.0;  // seconds: no note rings longer
constexpr int kRetune = 32;        // samples between filter retunings

// The note's pitch (note number) at time t, before the layers' own offsets.
double notePitch(const Patch& patch, const PlayedNote& note, double t) {
  double p = note.pitch;
  if (note.glideTo) p += (*note.glideTo - note.pitch) * std::min(1.0, t / std::max(note.held, 1e-3));
  const Vibrato& v = patch.vibrato;
  if (v.depth > 0.0) {
    double amount = v.depth * std::sin(2.0 * kPi * v.rate * t);
    if (v.delay > 0.0) amount *= std::min(1.0, t / v.delay);
    if (v.decay > 0.0) amount *= std::exp(-2.3 * t / v.decay);
    p += amount;
  }
  return p;
}

double cutoffAt(const FilterSettings& f, double freq, double t) {
  double c = f.cutoff * std::pow(freq / kMiddleC, f.key);
  if (f.envOctaves != 0.0) c *= std::exp2(f.envOctaves * std::exp(-4.6 * t / f.envTime));
  return c;
}

// The vowel formants: a bank of band-passes gliding from vowel to vowel.
class FormantBank {
 public:
  explicit FormantBank(const Patch& patch) : patch_(patch) {
    for (size_t k = 0; k < 3; ++k) filters_.emplace_back(FilterType::Bandpass, 500.0, 5.0);
  }
  bool active() const { return !patch_.vowels.empty(); }
  void retune(double t) {
    const auto& vs = patch_.vowels;
    const double pos = std::min(t / patch_.vowelTime, static_cast<double>(vs.size() - 1));
    const size_t a = static_cast<size_t>(pos);
    const size_t b = std::min(a + 1, vs.size() - 1);
    const double w = pos - static_cast<double>(a);
    for (size_t k = 0; k < 3; ++k) {
      const Formant& fa = vs[a][k];
      const Formant& fb = vs[b][k];
      const double freq = patch_.vowelShift * fa.freq * std::pow(fb.freq / fa.freq, w);
      gains_[k] = fa.gain + (fb.gain - fa.gain) * w;
      filters_[k].tune(freq, fa.q + (fb.q - fa.q) * w);
    }
  }
  double process(double x) {
    double y = 0.0;
    for (size_t k = 0; k < 3; ++k) y += filters_[k].process(x) * gains_[k];
    return y * kMakeUp;
  }

 private:
  static constexpr double kMakeUp = 3.0;  // a narrow band keeps little of a buzz
  const Patch& patch_;
  std::vector<Filter> filters_;
  double gains_[3] = {0, 0, 0};
};

// The patch's own filter and formants, then its gain.
class Body {
 public:
  Body(const Patch& patch, const PlayedNote& note)
      : patch_(patch), note_(note), formants_(patch), filter_(patch.filter.type, patch.filter.cutoff, patch.filter.q) {}
  double process(double x, size_t i, double freq) {
    const double t = static_cast<double>(i) / kSampleRate;
    if (i % kRetune == 0) {
      if (formants_.active()) formants_.retune(t);
      if (patch_.filter.enabled) filter_.tune(cutoffAt(patch_.filter, freq, t), patch_.filter.q);
    }
    if (formants_.active()) x = formants_.process(x);
    if (patch_.filter.enabled) x = filter_.process(x);
    return x * patch_.gain * note_.velocity;
  }

 private:
  const Patch& patch_;
  const PlayedNote& note_;
  FormantBank formants_;
  Filter filter_;
};

struct LayerState {
  const Layer& layer;
  Oscillator osc;
  Oscillator modulator;
  Envelope env;
  Filter filter;
  double offset;  // semitones of ratio and detune
};

std::vector<float> renderTone(const Patch& patch, const PlayedNote& note) {
  std::vector<LayerState> layers;
  uint64_t k = 0;
  for (const Layer& l : patch.layers)
    layers.push_back({l, Oscillator(l.wave, l.width, mixSeed(note.seed, ++k)), Oscillator(Wave::Sine, 0.5, 0),
                      Envelope(l.env), Filter(l.filter.type, cutoffAt(l.filter, noteFrequency(note.pitch), 0.0), l.filter.q),
                      12.0 * std::log2(l.ratio) + l.detune / 100.0});
  Body body(patch, note);
  const size_t heldSamples = static_cast<size_t>(note.held * kSampleRate);
  const size_t limit = static_cast<size_t>(kLongest * kSampleRate);
  std::vector<float> out;
  out.reserve(heldSamples + kSampleRate / 2);
  for (size_t i = 0; i < limit; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double pitch = notePitch(patch, note, t);
    const double freq = noteFrequency(pitch);
    double sum = 0.0;
    bool sounding = false;
    for (LayerState& s : layers) {
      const Layer& l = s.layer;
      const double lt = t - l.delay;
      if (lt < 0.0) {
        sounding = true;
        continue;
      }
      // A delayed layer is a key pressed later: it is held as long as the note.
      if (lt >= note.held) s.env.release();
      if (s.env.done()) continue;
      sounding = true;
      double semis = s.offset;
      if (l.sweepSemitones != 0.0) semis += l.sweepSemitones * std::exp(-4.6 * lt / l.sweepTime);
      const double f = freq * std::exp2(semis / 12.0);
      double pm = 0.0;
      if (l.fmRatio > 0.0) {
        double index = l.fmIndex;
        if (l.fmDecay > 0.0) index *= std::exp(-2.3 * lt / l.fmDecay);
        pm = index * s.modulator.next(f * l.fmRatio) / (2.0 * kPi);
      }
      double v = s.osc.next(f, pm) * s.env.next() * l.gain;
      if (l.filter.enabled) {
        if (i % kRetune == 0) s.filter.tune(cutoffAt(l.filter, freq, lt), l.filter.q);
        v = s.filter.process(v);
      }
      sum += v;
    }
    if (!sounding) break;
    out.push_back(static_cast<float>(body.process(sum, i, freq)));
  }
  return out;
}

// A string: its plucked shape circulating in a delay line one period long,
// losing its highs a little on every pass.
std::vector<float> renderPluck(const Patch& patch, const PlayedNote& note) {
  const double freq = std::clamp(noteFrequency(note.pitch), 20.0, 5000.0);
  const double period = kSampleRate / freq;
  const double bright = patch.pluckBrightness;
  const double w = 2.0 * kPi * freq / kSampleRate;
  // Higher strings die sooner, as real ones do.
  const double decay = patch.pluckDecay * std::sqrt(kMiddleC / freq);
  const double perPass = std::pow(10.0, -3.0 / (decay * freq));  // what the fundamental may lose each period
  // The loop's averaging (more of it for a darker string) also costs the
  // fundamental a little each pass; high notes pass so often that it must be
  // eased off, or they would die in a few hundredths of a second.
  double smoothing = 0.5 - 0.35 * bright;
  auto passGain = [&](double s) { return std::sqrt(1.0 - 2.0 * s * (1.0 - s) * (1.0 - std::cos(w))); };
  if (passGain(smoothing) < perPass) {
    const double k = (1.0 - perPass * perPass) / (2.0 * (1.0 - std::cos(w)));
    smoothing = (1.0 - std::sqrt(std::max(0.0, 1.0 - 4.0 * k))) / 2.0;
  }
  const double loss = std::min(1.0, perPass / passGain(smoothing));
  // Tuning: the delay line, the averaging and an all-pass for the last
  // fraction of a sample together make exactly one period at the fundamental.
  const double averagingDelay =
      std::atan2(smoothing * std::sin(w), (1.0 - smoothing) + smoothing * std::cos(w)) / w;
  const double total = period - averagingDelay;
  const size_t length = std::max<size_t>(2, static_cast<size_t>(total - 0.5));
  const double frac = total - static_cast<double>(length);
  const double tune = std::sin(w * (1.0 - frac) / 2.0) / std::sin(w * (1.0 + frac) / 2.0);

  std::vector<double> line(length);
  engine::Random rng(mixSeed(note.seed, 1));
  Filter excite(FilterType::Lowpass1, std::min(0.45 * kSampleRate, freq * (3.0 + 25.0 * bright)), 0.7);
  // The string's shape when let go: a bend at a third of its length, roughened
  // by noise, more of it for a brighter pluck.
  double mean = 0.0;
  const double bend = 0.3 * static_cast<double>(length);
  for (size_t k = 0; k < length; ++k) {
    const double pos = static_cast<double>(k);
    const double shape = pos < bend ? pos / bend : (static_cast<double>(length) - pos) / (static_cast<double>(length) - bend);
    line[k] = excite.process(0.8 * shape + (0.25 + 0.5 * bright) * bipolar(rng));
    mean += line[k];
  }
  mean /= static_cast<double>(length);
  double peak = 1e-9;
  for (double& x : line) {
    x -= mean;  // no offset left to circulate
    peak = std::max(peak, std::abs(x));
  }
  for (double& x : line) x /= peak;

  Envelope env(patch.env);
  Body body(patch, note);
  const size_t heldSamples = static_cast<size_t>(note.held * kSampleRate);
  const size_t limit = static_cast<size_t>(kLongest * kSampleRate);
  std::vector<float> out;
  size_t pos = 0;
  double prev = 0.0, apIn = 0.0, apOut = 0.0, recent = 0.0;
  for (size_t i = 0; i < limit; ++i) {
    const double x = line[pos];
    const double smoothed = (1.0 - smoothing) * x + smoothing * prev;
    prev = x;
    const double y = tune * smoothed + apIn - tune * apOut;
    apIn = smoothed;
    apOut = y;
    line[pos] = loss * y;
    pos = pos + 1 == length ? 0 : pos + 1;
    if (i == heldSamples) env.release();
    const double v = x * env.next();
    out.push_back(static_cast<float>(body.process(v, i, freq)));
    // Over once the envelope has closed or the string has fallen silent for a whole period.
    recent = std::max(recent * 0.999, std::abs(v));
    if (env.done() || (i > length && recent < 1e-4)) break;
  }
  return out;
}

}  // namespace

std::vector<float> renderNote(const Patch& patch, const PlayedNote& note) {
  return patch.model == Model::Pluck ? renderPluck(patch, note) : renderTone(patch, note);
}

}  // namespace synth
