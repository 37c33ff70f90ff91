#include <chrono>
#include <thread>

#include <SDL.h>

#include "engine/audio/sdl/mixer_audio.h"
#include "tests/engine/audio/sound_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;
using namespace audio_test;

// The SDL_mixer backend on the dummy sound driver, which plays in real time.
class MixerAudioTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    mixer = makeMixerAudio();
    ASSERT_NE(mixer, nullptr) << "the mixer should open on the dummy driver";
  }
  void TearDown() override {
    mixer.reset();
    AudioTest::TearDown();
  }
  // Calls update() with short sleeps until done() holds, for at most 5 s.
  bool updateUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      mixer->update();
    }
    return done();
  }
  std::unique_ptr<Audio> mixer;
};

TEST_F(MixerAudioTest, NaturalEndsArriveThroughUpdateOnTheCallingThread) {
  // More sounds than the mixer's first channels, from several starts, one at its very end.
  struct Played {
    ChannelPtr channel;
    Connection done;
    int notices = 0;
    std::thread::id thread;
  };
  std::vector<Played> played(20);
  testing_support::LogCapture log;
  for (size_t i = 0; i < played.size(); ++i) {
    auto& p = played[i];
    const char* sound = i % 5 == 0 ? "music_tone" : "sound_short";
    p.channel = mixer->play(sound, i == 1 ? 0.1 : (i % 4) * 0.02, 0.5);
    p.done = p.channel->on(kSoundComplete, [&p] {
      ++p.notices;
      p.thread = std::this_thread::get_id();
    });
  }
  EXPECT_EQ(log.text(), "") << "every sound should get a mixer channel";
  auto allEnded = [&] {
    for (auto& p : played)
      if (p.notices == 0) return false;
    return true;
  };
  ASSERT_TRUE(updateUntil(allEnded));
  mixer->update();
  for (auto& p : played) {
    EXPECT_EQ(p.notices, 1);
    EXPECT_EQ(p.thread, std::this_thread::get_id());
    EXPECT_FALSE(p.channel->playing());
    EXPECT_DOUBLE_EQ(p.channel->position(), mixer->duration(p.channel->sound()));
  }
}

TEST_F(MixerAudioTest, ReusedChannelIsNotEndedByTheStoppedPlaybackBeforeIt) {
  int notices = 0;
  Connections done;
  for (int round = 0; round < 3; ++round) {
    auto channel = mixer->play("sound_stereo_second", 0, 1);
    done += channel->on(kSoundComplete, [&] { ++notices; });
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      mixer->update();
    }
    EXPECT_TRUE(channel->playing()) << "round " << round;
    channel->stop();
  }
  mixer->update();
  EXPECT_EQ(notices, 0);
}

TEST_F(MixerAudioTest, DecodedLengthsMatchTheRecordingBackend) {
  RecordingAudio recording;
  for (auto& [name, bytes] : standardSounds()) {
    SCOPED_TRACE(name);
    EXPECT_GT(mixer->duration(name), 0);
    EXPECT_NEAR(mixer->duration(name), recording.duration(name), 1e-3);
  }
  EXPECT_NEAR(mixer->duration("music_tone"), kToneSeconds, 1e-3);
}

TEST_F(MixerAudioTest, MissingOrDamagedSoundIsReportedOnceAndItsChannelEnds) {
  for (const auto& name : badSoundNames()) expectReportedOnceAndEnded(*mixer, name);
}

TEST_F(MixerAudioTest, SecondMixerIsRefusedWhileOneIsOpen) {
  testing_support::LogCapture log;
  EXPECT_EQ(makeMixerAudio(), nullptr);
  EXPECT_EQ(log.count(LogLevel::Warning, "audio: the sound device is already open"), 1) << log.text();
  auto channel = mixer->play("sound_short", 0, 1);
  EXPECT_TRUE(updateUntil([&] { return !channel->playing(); }));
}

TEST_F(MixerAudioTest, TrackIsDecodedAwayFromPlayAndReleasedOnceNotPlayingNorLastAskedFor) {
  serveSounds({{"music_a", oggTone()}, {"music_b", oggTone()}, {"music_c", oggTone()}});
  int notices = 0;
  Connections done;
  auto a = mixer->play("music_a", 0, 1);
  done += a->on(kSoundComplete, [&] { ++notices; });
  EXPECT_TRUE(a->playing()) << "a track's channel plays while its sound is decoded";
  EXPECT_EQ(mixer->residentBytes(), 0u) << "play() must not decode a track itself";
  ASSERT_TRUE(updateUntil([&] { return mixer->residentBytes() > 0; }));
  const size_t oneTrack = mixer->residentBytes();

  // The menu's tune stopped for the map's: only the map's stays.
  a->stop();
  auto b = mixer->play("music_b", 0, 1);
  ASSERT_TRUE(updateUntil([&] { return !b->playing(); }));
  EXPECT_EQ(mixer->residentBytes(), oneTrack) << "music_a is neither playing nor the last asked for";
  // A tune restarted at its end finds its sound at once.
  auto again = mixer->play("music_b", 0, 1);
  EXPECT_EQ(mixer->residentBytes(), oneTrack);

  // Stopped while it was still being decoded: it never starts and says nothing.
  auto c = mixer->play("music_c", 0, 1);
  done += c->on(kSoundComplete, [&] { ++notices; });
  c->stop();
  again->stop();
  ASSERT_TRUE(updateUntil([&] { return mixer->residentBytes() == oneTrack && !again->playing(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  mixer->update();
  EXPECT_FALSE(c->playing());
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(mixer->residentBytes(), oneTrack) << "only the last track asked for stays";
}

TEST_F(MixerAudioTest, SamplesMadeAtRunTimePlayToTheirEndAndEmptyOnesEndAtOnce) {
  testing_support::LogCapture log;
  auto tenth = std::make_shared<const std::vector<int16_t>>(2205, int16_t{1000});
  auto voice = mixer->playSamples("voz", tenth, {22050, 1}, 0.6);
  auto nothing = mixer->playSamples("voz", std::make_shared<const std::vector<int16_t>>(), {22050, 1}, 0.6);
  // In the device's own format: played as it is.
  const PcmFormat device = mixer->pcmFormat();
  ASSERT_GT(device.rate, 0);
  auto asIs = std::make_shared<const std::vector<int16_t>>(size_t(device.rate / 10 * device.channels), int16_t{1000});
  auto direct = mixer->playSamples("voz", asIs, device, 0.6);
  EXPECT_TRUE(voice->playing());
  EXPECT_DOUBLE_EQ(voice->volume(), 0.6);
  mixer->update();
  EXPECT_FALSE(nothing->playing());
  EXPECT_EQ(log.count(LogLevel::Warning, "'voz'"), 1) << log.text();
  ASSERT_TRUE(updateUntil([&] { return !voice->playing() && !direct->playing(); }));
  EXPECT_NEAR(voice->position(), 0.1, 0.01);
  EXPECT_NEAR(direct->position(), 0.1, 0.01);
}

// The mixer's own decoder holds the device's lock throughout: the device
// and every mixer call of the game's thread (a voice starting) would wait.
TEST_F(MixerAudioTest, TrackIsDecodedWhileTheDeviceIsLocked) {
  serveSounds({{"music_a", oggTone()}});
  // The mixer's device: the one open and playing.
  SDL_AudioDeviceID device = 0;
  for (SDL_AudioDeviceID id = 1; id < 16 && !device; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device = id;
  ASSERT_NE(device, 0u);
  SDL_LockAudioDevice(device);
  auto a = mixer->play("music_a", 0, 1);
  const bool decoded = updateUntil([&] { return mixer->residentBytes() > 0; });
  SDL_UnlockAudioDevice(device);
  EXPECT_TRUE(decoded) << "the track's decode waited on the device";
  EXPECT_TRUE(a->playing());
  EXPECT_NEAR(mixer->duration("music_a"), kToneSeconds, 1e-3);
}
