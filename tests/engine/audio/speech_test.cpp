/*
 * Tests the spoken voice in three parts: the recording voice that notes what it was asked to say,
 * the levelling of samples to a fixed peak, and real eSpeak synthesis up to a channel in the
 * recorded audio. On the eSpeak path say() asks for an utterance, settle() waits for the worker
 * and update() lets the result start playing, so the tests that look for sound call them in that
 * order. Tests of levelling and synthesis alone need no engine world and use plain TEST; the
 * others build on SpeechTest.
 */
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/espeak/espeak_speech.h"
#include "engine/audio/speech.h"
#include "engine/time/clock.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// Gives the peak relative to full scale: a peak of 16384 is about -6.02 dB. Silence gives minus
// infinity, so silent buffers are compared sample by sample instead.
double peakDb(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return 20 * std::log10(peak / 32767.0);
}

class SpeechTest : public testing_support::EngineTest {
 protected:
  // The cast is to a reference, so it throws if the world's audio is not the recording one, and
  // the test fails there.
  RecordingAudio& recorded() { return dynamic_cast<RecordingAudio&>(audio()); }
};

}  // namespace

TEST_F(SpeechTest, RecordingVoiceNotesTextsAndFrameAndIsSilentWhenOff) {
  auto& voice = dynamic_cast<RecordingSpeech&>(speech());
  steps(3);
  voice.say("¿Cuántos palillos hay?");
  EXPECT_TRUE(voice.speaking());
  voice.say("");  // nothing to say leaves the last one on
  voice.setEnabled(false);
  EXPECT_FALSE(voice.speaking()) << "turning the voice off stops it";
  voice.say("tres más cuatro");
  // One entry is left: neither the empty text nor the one said while the voice was off was noted.
  auto spoken = voice.takeSpoken();
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].text, "¿Cuántos palillos hay?");
  EXPECT_EQ(spoken[0].frame, 3u);
  voice.setEnabled(true);
  voice.say("tres más cuatro");
  voice.stop();
  EXPECT_FALSE(voice.speaking());
  // A count of 1, not 2, shows that the earlier takeSpoken() emptied the list and that stop() does
  // not erase what was said.
  EXPECT_EQ(voice.takeSpoken().size(), 1u);
}

TEST_F(SpeechTest, VolumeIsClampedLikeTheSounds) {
  const struct {
    // NaN has its own row because comparisons with it are false, so a plain clamp could let it
    // through.
    double given, kept;
  } cases[] = {{0.4, 0.4}, {-1, 0}, {2, 1}, {std::nan(""), 0}};
  for (auto c : cases) {
    speech().setVolume(c.given);
    EXPECT_EQ(speech().volume(), c.kept) << c.given;
  }
}

TEST(LevelPeak, ScalesLoudAndQuietToThePeakAndLeavesSilence) {
  // The first row holds -32768, whose magnitude does not fit in int16_t; in the other two the peak
  // is a negative sample.
  const std::vector<std::vector<int16_t>> inputs{{0, 32767, -32768, 100}, {3, -12, 40}, {-200}};
  for (auto samples : inputs) {
    levelPeak(samples, kSpeechPeakDb);
    EXPECT_NEAR(peakDb(samples), kSpeechPeakDb, 0.05);
  }
  std::vector<int16_t> silence(10, 0);
  levelPeak(silence, kSpeechPeakDb);
  EXPECT_EQ(silence, std::vector<int16_t>(10, 0));
}

TEST(EspeakVoice, SynthesisOfASpanishSentenceIsLevelledWithoutClipping) {
  std::string why;
  auto voice = EspeakVoice::open("es", why);
  ASSERT_NE(voice, nullptr) << why;
  auto u = voice->synthesise("¿Cuántos palillos hay? Veintiún euros.");
  EXPECT_EQ(u.format, (PcmFormat{22050, 1}));
  // Over half a second of speech, its peak at the effects' level.
  EXPECT_GT(u.samples.size(), size_t(u.format.rate / 2));
  EXPECT_NEAR(peakDb(u.samples), kSpeechPeakDb, 0.05);
  // In a device's format: twice the frames, two equal channels, no louder.
  Utterance device = inFormat(u, {44100, 2});
  // Twice the rate and twice the channels make four times the samples: 1000 become 4000. The loop
  // below reads pairs, so a wrong count has to end the test here.
  ASSERT_EQ(device.samples.size(), u.samples.size() * 4);
  for (size_t i = 0; i < device.samples.size(); i += 2) ASSERT_EQ(device.samples[i], device.samples[i + 1]);
  EXPECT_LE(peakDb(device.samples), kSpeechPeakDb + 0.01);
  EXPECT_NEAR(peakDb(device.samples), kSpeechPeakDb, 0.5);
}

TEST_F(SpeechTest, EspeakUtteranceReachesTheSoundAtTheVoiceVolume) {
  auto voice = std::make_unique<EspeakSpeech>("es");
  voice->setVolume(0.4);
  voice->say("diez menos siete");
  EXPECT_TRUE(voice->speaking()) << "speaking from the moment it is asked";
  ASSERT_TRUE(voice->settle(30));
  voice->update();
  auto played = recorded().takePlayed();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name, "voz");
  EXPECT_DOUBLE_EQ(played[0].volume, 0.4);
  ASSERT_TRUE(voice->sounding());
  voice->setVolume(0.7);
  auto channels = recorded().playingChannels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_DOUBLE_EQ(channels[0]->volume(), 0.7) << "the volume control reaches the utterance playing";
  voice->stop();
  EXPECT_FALSE(voice->speaking());
  EXPECT_FALSE(channels[0]->playing());
}

TEST_F(SpeechTest, EspeakDropsWhatWasReplacedOrStoppedBeforeItArrived) {
  auto voice = std::make_unique<EspeakSpeech>("es");
  // Replaced: only the later text plays.
  voice->say("tres más cuatro");
  voice->say("dos por cinco");
  ASSERT_TRUE(voice->settle(30));
  voice->update();
  // A second update would bring out the replaced text if it were merely queued behind the later
  // one.
  voice->update();
  EXPECT_EQ(recorded().takePlayed().size(), 1u);
  // Stopped (a screen change) before it was ready: nothing plays.
  voice->say("doce entre tres");
  voice->stop();
  ASSERT_TRUE(voice->settle(30));
  voice->update();
  EXPECT_TRUE(recorded().takePlayed().empty());
  EXPECT_FALSE(voice->speaking());
  // Off: nothing is even asked for.
  voice->setEnabled(false);
  voice->say("cinco euros");
  EXPECT_FALSE(voice->speaking());
  // Gone with work still queued: the worker ends cleanly.
  voice->setEnabled(true);
  voice->say("cuatro decenas y siete unidades");
  voice.reset();
}

TEST_F(SpeechTest, EspeakThatCannotStartStaysSilentAndSaysSoOnce) {
  testing_support::LogCapture log;
  auto voice = std::make_unique<EspeakSpeech>("no-such-voice");
  voice->say("hola");
  ASSERT_TRUE(voice->settle(30));
  // Asking again after each update would repeat the warning if the failed start were reported for
  // every text.
  for (int i = 0; i < 3; ++i) {
    voice->update();
    voice->say("otra vez");
  }
  EXPECT_FALSE(voice->speaking());
  EXPECT_TRUE(recorded().takePlayed().empty());
  EXPECT_EQ(log.count(LogLevel::Warning, "no voice"), 1) << log.text();
  EXPECT_EQ(log.count("no-such-voice"), 1) << log.text();
}
