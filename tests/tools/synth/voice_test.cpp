/*
 * Renders single notes from the patch library and checks them by measurement: pitch by
 * autocorrelation, length and last sample against bounds given for each instrument. Both tests
 * fill a PlayedNote, pass it with a patch to renderNote and look only at the returned samples.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/notation.h"
#include "tools/synth/voice.h"

namespace synth {
namespace {

// The fundamental, from the strongest self-similarity near the expected period.
double measuredFrequency(const std::vector<float>& v, double expected) {
  // Skips the first 50 ms and sums over 200 ms, so v must hold 250 ms plus the longest lag tried;
  // the caller's 0.3 s check leaves 50 ms for that.
  const size_t from = kSampleRate / 20, count = kSampleRate / 5;
  const double period = kSampleRate / expected;
  auto corr = [&](size_t lag) {
    double s = 0;
    for (size_t i = from; i < from + count; ++i) s += v[i] * v[i + lag];
    return s;
  };
  size_t best = 0;
  double bestValue = -1e300;
  // Staying within about 20 % of the expected period keeps out half and double the period, which
  // would read as another octave.
  for (size_t lag = static_cast<size_t>(period * 0.8); lag <= static_cast<size_t>(period * 1.2) + 1; ++lag)
    if (corr(lag) > bestValue) bestValue = corr(best = lag);
  // A parabola through the best lag and its neighbours gives the fraction of a sample: for 8, 10,
  // 9 it is 0.5 * (8 - 9) / (8 - 20 + 9), about 0.17 towards the greater neighbour.
  const double l = corr(best - 1), c = corr(best), r = corr(best + 1);
  return kSampleRate / (static_cast<double>(best) + 0.5 * (l - r) / (l - 2 * c + r));
}

TEST(Voice, NotesAreInTune) {
  const PatchLibrary lib;
  const std::pair<const char*, const char*> cases[] = {
      {"flute", "A4"}, {"bass", "A1"}, {"organ", "E6"},  {"pluck", "A2"},
      {"pluck", "A4"}, {"pluck", "E6"}, {"pluck", "C7"}, {"uke", "F#5"}};
  for (const auto& [instrument, pitch] : cases) {
    PlayedNote n;
    n.pitch = *parsePitch(pitch);
    n.held = 1.0;
    const double f = noteFrequency(n.pitch);
    const auto v = renderNote(lib.get(instrument), n);
    ASSERT_GT(v.size(), static_cast<size_t>(0.3 * kSampleRate)) << instrument;
    // 0.3 % is 5 cents: a string one sample too long is many times that high up.
    EXPECT_NEAR(measuredFrequency(v, f) / f, 1.0, 0.003) << instrument << " " << pitch;
  }
}

TEST(Voice, NotesStopOnceSilentAndEndWithoutAClick) {
  const PatchLibrary lib;
  struct Case {
    const char* instrument;
    double held, shortest, longest;  // seconds
  };
  const Case cases[] = {
      {"marimba", 5.0, 0.3, 1.2},   // dies out while still held
      {"flute", 0.5, 0.55, 0.75},   // held, then its release
      {"pluck", 0.3, 0.3, 0.6},     // damped when let go
      {"kick", 2.0, 0.2, 0.6},
  };
  for (const Case& c : cases) {
    PlayedNote n;
    n.held = c.held;
    const auto v = renderNote(lib.get(c.instrument), n);
    const double seconds = static_cast<double>(v.size()) / kSampleRate;
    EXPECT_GT(seconds, c.shortest) << c.instrument;
    EXPECT_LT(seconds, c.longest) << c.instrument;
    float peak = 0;
    for (float x : v) peak = std::max(peak, std::abs(x));
    EXPECT_LT(std::abs(v.back()), 1e-3 * peak) << c.instrument;
  }
}

}  // namespace
}  // namespace synth
