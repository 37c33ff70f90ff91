#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/audio.h"
#include "tools/synth/dsp.h"

namespace synth {
namespace {

Audio tone(int channels, size_t frames, double freq, double level) {
  Audio a;
  a.channels = channels;
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      a.samples.push_back(static_cast<float>(level * std::sin(2 * kPi * freq * (i + 0.25 * c) / kSampleRate)));
  return a;
}

TEST(Wav, RoundTripKeepsLayoutAndSamples) {
  for (int channels : {1, 2}) {
    const Audio a = tone(channels, 1001, 440, 0.9);
    const std::string bytes = encodeWav(a);
    EXPECT_EQ(bytes.size(), 44 + a.samples.size() * 2);
    const Audio b = decodeWav(bytes);
    ASSERT_EQ(b.channels, channels);
    ASSERT_EQ(b.samples.size(), a.samples.size());
    for (size_t i = 0; i < a.samples.size(); ++i) ASSERT_NEAR(b.samples[i], a.samples[i], 1.0 / 32767) << i;
  }
}

TEST(Ogg, LengthStaysExactSoLoopsDoNotDrift) {
  // An odd length that no codec block size divides.
  const Audio a = tone(2, 44100 + 12345, 330, 0.5);
  const Audio b = decodeOgg(encodeOgg(a, 4, 7));
  ASSERT_EQ(b.channels, 2);
  ASSERT_EQ(b.frames(), a.frames());
  double err = 0, sig = 0;
  for (size_t i = 0; i < a.samples.size(); ++i) {
    err += (a.samples[i] - b.samples[i]) * (a.samples[i] - b.samples[i]);
    sig += a.samples[i] * a.samples[i];
  }
  EXPECT_LT(err / sig, 1e-3);  // the tone survives the coding, aligned
}

TEST(Ogg, SameInputSameBytes) {
  const Audio a = tone(1, 30000, 500, 0.5);
  EXPECT_EQ(encodeOgg(a, 4, 9), encodeOgg(a, 4, 9));
}

TEST(Files, DamagedBytesAreRefusedWithAReason) {
  const std::string wav = encodeWav(tone(1, 100, 440, 0.5));
  const std::string ogg = encodeOgg(tone(1, 5000, 440, 0.5), 4, 1);
  std::string wrongRate = wav;
  wrongRate[24] = 0x22;
  const std::pair<std::string, bool> cases[] = {
      {"", false},           {"RIFF", false}, {wav.substr(0, 30), false}, {wav.substr(0, 60), false},
      {wrongRate, false},    {"garbage!", true}, {ogg.substr(0, 40), true}, {std::string(200, '\0'), true}};
  for (const auto& [bytes, asOgg] : cases) {
    try {
      asOgg ? decodeOgg(bytes) : decodeWav(bytes);
      ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
    } catch (const std::runtime_error& e) {
      EXPECT_STRNE(e.what(), "");
    }
  }
}

TEST(Levels, NormalizeMeetsThePeakOrTheLoudnessWhicheverComesFirst) {
  // A steady tone has a low crest: the loudness target binds first.
  Audio steady = tone(1, 44100, 1000, 0.1);
  normalize(steady, -3, -20);
  Levels l = measure(steady);
  EXPECT_NEAR(l.loudness, -20, 0.05);
  EXPECT_LT(l.peak, -3);
  // A click has a high crest: the peak binds first.
  Audio click;
  click.samples.assign(44100, 0.0f);
  click.samples[1000] = 0.2f;
  normalize(click, -3, -20);
  l = measure(click);
  EXPECT_NEAR(l.peak, -3, 0.01);
  EXPECT_LT(l.loudness, -20);
}

TEST(Levels, SeamShowsAJumpAtTheJoin) {
  Audio whole = tone(1, 44100, 441, 0.5);  // exactly 441 cycles: joins smoothly
  EXPECT_LT(measure(whole).seam, 1.5);
  Audio cut = tone(1, 44100 - 25, 441, 0.5);  // stops mid-cycle
  EXPECT_GT(measure(cut).seam, 10);
}

TEST(Limiter, LowersAPeakWithoutTouchingWhatIsFarFromIt) {
  // A quiet tone that swells to eight times its level for a moment.
  Audio a = tone(1, 44100, 200, 0.1);
  for (size_t i = 0; i < 2000; ++i) a.samples[21000 + i] *= static_cast<float>(1 + 3.5 * (1 - std::cos(2 * kPi * i / 2000)));
  const Audio before = a;
  limitPeaks(a, 12);
  double peak = 0, biggestStep = 0;
  for (size_t i = 0; i < a.samples.size(); ++i) {
    peak = std::max(peak, static_cast<double>(std::abs(a.samples[i])));
    if (i > 0) biggestStep = std::max(biggestStep, static_cast<double>(std::abs(a.samples[i] - a.samples[i - 1])));
  }
  EXPECT_LT(peak, 0.8 * std::pow(10, -12 / 20.0) * 1.01);
  EXPECT_FLOAT_EQ(a.samples[5000], before.samples[5000]);
  EXPECT_FLOAT_EQ(a.samples[40000], before.samples[40000]);
  // A gain that jumped instead of gliding would click: steps stay near the limited tone's own.
  EXPECT_LT(biggestStep, 0.2 * 2 * kPi * 200 / kSampleRate * 1.5);
}

TEST(Limiter, ALoopIsLimitedAsIfItPlayedRoundAndRound) {
  // A burst right at the end: the start must already be turned down for it.
  Audio loop = tone(2, 20000, 300, 0.1);
  for (size_t i = 19700; i < 20000; ++i)
    for (size_t c = 0; c < 2; ++c) loop.samples[2 * i + c] *= 6.0f;
  const Audio before = loop;
  Audio rounds = loop;
  for (int k = 0; k < 2; ++k) rounds.samples.insert(rounds.samples.end(), loop.samples.begin(), loop.samples.end());
  limitPeaks(loop, 9, true);
  limitPeaks(rounds, 9);
  for (size_t i = 0; i < loop.samples.size(); ++i)
    ASSERT_NEAR(loop.samples[i], rounds.samples[loop.samples.size() + i], 1e-6) << i;
  // The start is already turned down for the burst just before it.
  for (size_t i = 0; i < 400; ++i) EXPECT_LT(std::abs(loop.samples[i]), 0.8 * std::abs(before.samples[i]) + 1e-9) << i;
}

}  // namespace
}  // namespace synth
