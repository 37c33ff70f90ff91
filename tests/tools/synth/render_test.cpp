/*
 * Renders small recipes written as text and checks the samples or encoded bytes that come out:
 * loop folding, exact length, repeatability, peak level, fade-out and swing. Each test goes
 * through parseRecipe and then render, except the swing test, which asks beatTime directly.
 * Expected values are worked out from the recipe or from a second render, not read from stored
 * audio.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/render.h"

namespace synth {
namespace {

// Two bars whose last note, reverb and echo ring well past the end.
std::string piece(const std::string& extra) {
  return R"(
format: wav
channels: 2
tempo: 120
tail: 3
reverb: {size: 0.2}
echo: {beats: 1.5, feedback: 0.1}
tracks:
  keys: {instrument: keys, reverb: 0.5, echo: 0.4, pan: -0.5}
  bass: {instrument: bass}
sections:
  A:
    bars: 2
    keys: "C5:1 E5 G5 C6:5"
    bass: "C3:4 G2:3.5 D3:0.5"
)" + extra;
}

// Undoes the gain that render reports in decibels, since two pieces may be levelled differently:
// at gainDb 6 each sample is multiplied by about 0.501.
std::vector<double> raw(const Rendered& r) {
  const double g = std::pow(10.0, -r.gainDb / 20.0);
  std::vector<double> out;
  for (float x : r.audio.samples) out.push_back(x * g);
  return out;
}

TEST(Loop, FoldedLoopEqualsTheMiddleOfThreeRoundsPlayedOnce) {
  const Rendered loop = render(parseRecipe(piece("loop: true\n"), "loop"));
  const Rendered rounds = render(parseRecipe(piece("form: [A, A, A]\n"), "rounds"));
  const size_t frames = 8 * kSampleRate / 2;  // 8 beats at 120
  ASSERT_EQ(loop.audio.frames(), frames);
  const std::vector<double> a = raw(loop), b = raw(rounds);
  ASSERT_GE(b.size(), 4 * frames);
  double peak = 0, worst = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    peak = std::max(peak, std::abs(a[i]));
    // Samples are interleaved stereo, so one round takes 2 * frames values and this offset skips
    // the first round. The size check above keeps the last index, 4 * frames - 1, inside b.
    worst = std::max(worst, std::abs(a[i] - b[2 * frames + i]));
  }
  // What is left is only reverb older than the 3 s tail.
  EXPECT_LT(worst, 1e-3 * peak);
}

TEST(Loop, LengthIsTheFormToTheSample) {
  // 7 beats at 113 bpm is no whole number of samples.
  const Recipe r = parseRecipe(R"(
format: ogg
loop: true
tempo: 113
meter: 7
tracks: {t: {instrument: keys}}
sections: {A: {bars: 1, t: "C4:1 r:5 G4:1"}}
)", "odd");
  // The form lasts 7 * 60 / 113, about 3.717 s, and is rounded once as a whole, so no error adds
  // up beat by beat.
  EXPECT_EQ(render(r).audio.frames(), static_cast<size_t>(std::llround(7 * 60.0 / 113 * kSampleRate)));
}

TEST(Render, SameRecipeSameBytesAndTheSeedChangesTheNoise) {
  const std::string drums = R"(
format: wav
tracks: {d: {humanize: {time: 0.01, velocity: 0.3}, notes: "snare:1 hat:0.5 hat clap:1"}}
)";
  const std::string a = encodeWav(render(parseRecipe(drums, "a")).audio);
  EXPECT_EQ(a, encodeWav(render(parseRecipe(drums, "a")).audio));
  EXPECT_NE(a, encodeWav(render(parseRecipe(drums + "seed: 2\n", "a")).audio));
}

TEST(Render, EffectsEndSilentlyAndOnTheirLevel) {
  const Rendered r = render(parseRecipe(R"(
format: wav
loudness: 0
reverb: {size: 0.5}
tracks: {t: {instrument: bell, reverb: 0.4, notes: "C6:0.2 G6:0.5"}}
)", "ding"));
  const Levels l = measure(r.audio);
  EXPECT_EQ(r.audio.channels, 1);
  EXPECT_NEAR(l.peak, -3.0, 0.05);
  EXPECT_LT(l.seconds, 4.0);  // cut once faded, not at the end of the tail
  EXPECT_EQ(r.audio.samples.back(), 0.0f);
}

TEST(Swing, MovesOnlyTheOffBeats) {
  const Recipe r = parseRecipe("tempo: 60\nswing: 0.3333333333\ntracks: {t: {instrument: keys}}\n", "s");
  EXPECT_DOUBLE_EQ(beatTime(r, 3.0), 3.0);
  // One beat is one second here. The half beat moves to 2/3 and the rest is squeezed into the last
  // third, so 2.75 lands at about 2.833.
  EXPECT_NEAR(beatTime(r, 2.5), 2.0 + 2.0 / 3.0, 1e-9);
  EXPECT_NEAR(beatTime(r, 2.75), 2.0 + 2.0 / 3.0 + 0.25 * (2.0 / 3.0), 1e-9);
}

}  // namespace
}  // namespace synth
