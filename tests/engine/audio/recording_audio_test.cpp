#include <cmath>

#include "engine/time/clock.h"
#include "tests/engine/audio/sound_fixture.h"

using namespace engine;
using namespace audio_test;

class RecordingAudioTest : public AudioTest {
 protected:
  static RecordingAudio& recording() { return dynamic_cast<RecordingAudio&>(audio()); }
};

TEST_F(RecordingAudioTest, ChannelEndsAfterTheRestOfItsRealLengthAndNotBefore) {
  struct Case {
    const char* sound;
    double start, seconds;
    int framesToEnd;  // the rest of the length in whole frames, at least the next one
  } cases[] = {
      {"sound_half", 0, 0.5, 15},         {"sound_half", 0.2, 0.5, 9},   {"sound_half", -1, 0.5, 15},
      {"sound_stereo_second", 0, 1.0, 30}, {"sound_bytes", 0, 0.2, 6},   {"music_tone", 0, kToneSeconds, 8},
      {"sound_half", 0.5, 0.5, 1},         {"sound_half", 3.0, 0.5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sound) + " from " + std::to_string(c.start));
    EXPECT_NEAR(audio().duration(c.sound), c.seconds, 1e-9);
    int notices = 0;
    auto channel = audio().play(c.sound, c.start, 1);
    Connection done = channel->on(kSoundComplete, [&] { ++notices; });
    steps(c.framesToEnd - 1);
    EXPECT_TRUE(channel->playing());
    EXPECT_EQ(notices, 0);
    EXPECT_NEAR(channel->position(), std::min(std::max(c.start, 0.0) + (c.framesToEnd - 1) / 30.0, c.seconds), 1e-9);
    steps(1);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(notices, 1);
    EXPECT_NEAR(channel->position(), c.seconds, 1e-9);
    steps(3);
    EXPECT_EQ(notices, 1);
  }
}

TEST_F(RecordingAudioTest, StoppedOrReplacedChannelsGiveNoEndNotice) {
  int notices = 0;
  Connections done;
  auto play = [&](const char* sound) {
    auto channel = audio().play(sound, 0, 1);
    done += channel->on(kSoundComplete, [&] { ++notices; });
    return channel;
  };
  auto stopped = play("sound_half");
  auto others = {play("sound_half"), play("sound_stereo_second")};
  steps(14);  // the frame before sound_half ends
  stopped->stop();
  EXPECT_FALSE(stopped->playing());
  EXPECT_NEAR(stopped->position(), 14 / 30.0, 1e-9);
  audio().stopAll();
  for (auto& c : others) EXPECT_FALSE(c->playing());
  stopped->stop();
  steps(40);
  EXPECT_EQ(notices, 0);
  EXPECT_NEAR(stopped->position(), 14 / 30.0, 1e-9);
  EXPECT_TRUE(recording().playingChannels().empty());

  // A new backend ends the old one's channels silently; they stay usable.
  auto orphan = play("sound_half");
  resetWorld();
  EXPECT_FALSE(orphan->playing());
  orphan->setVolume(0.5);
  orphan->stop();
  steps(40);
  EXPECT_EQ(notices, 0);
}

TEST_F(RecordingAudioTest, ListenerOfADestroyedOwnerIsNotCalled) {
  struct Owner {
    Connection done;
    int calls = 0;
  };
  auto gone = std::make_unique<Owner>();
  Owner kept;
  int callsAfterDeath = 0;
  std::weak_ptr<Channel> weak;
  {
    // Fire and forget: the backend keeps the channel while it plays.
    auto channel = audio().play("sound_half", 0, 1);
    weak = channel;
    gone->done = channel->on(kSoundComplete, [o = gone.get(), &callsAfterDeath] {
      ++callsAfterDeath;
      ++o->calls;  // a use after free under AddressSanitizer
    });
    kept.done = channel->on(kSoundComplete, [&kept] { ++kept.calls; });
  }
  gone.reset();
  steps(14);
  EXPECT_FALSE(weak.expired());
  steps(1);
  EXPECT_EQ(kept.calls, 1);
  EXPECT_EQ(callsAfterDeath, 0);
  EXPECT_TRUE(weak.expired()) << "an ended channel nobody holds must be released";
}

TEST_F(RecordingAudioTest, VolumeIsClampedToTheUnitRange) {
  struct Case {
    double asked, kept;
  } cases[] = {{-0.5, 0}, {0, 0}, {0.3, 0.3}, {1, 1}, {1.7, 1}, {NAN, 0}, {INFINITY, 1}, {-INFINITY, 0}};
  for (auto c : cases) {
    SCOPED_TRACE(c.asked);
    auto channel = audio().play("sound_half", 0, c.asked);
    EXPECT_EQ(channel->volume(), c.kept);
    EXPECT_EQ(recording().takePlayed().at(0).volume, c.kept);
    channel->setVolume(0.5);
    channel->setVolume(c.asked);
    EXPECT_EQ(channel->volume(), c.kept);
  }
}

TEST_F(RecordingAudioTest, MissingOrDamagedSoundIsReportedOnceAndItsChannelEnds) {
  for (const auto& name : badSoundNames()) expectReportedOnceAndEnded(audio(), name);
}

TEST_F(RecordingAudioTest, TakePlayedReportsEachStartOnce) {
  audio().play("sound_half", 0, 0.8);
  steps(3);
  audio().play("music_tone", 0.1, 0.25);
  auto played = recording().takePlayed();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].name, "sound_half");
  EXPECT_DOUBLE_EQ(played[0].volume, 0.8);
  EXPECT_EQ(played[0].frame, 0u);
  EXPECT_EQ(played[1].name, "music_tone");
  EXPECT_DOUBLE_EQ(played[1].volume, 0.25);
  EXPECT_DOUBLE_EQ(played[1].start, 0.1);
  EXPECT_EQ(played[1].frame, 3u);
  EXPECT_TRUE(recording().takePlayed().empty());

  auto playing = recording().playingChannels();
  ASSERT_EQ(playing.size(), 2u);
  EXPECT_EQ(playing[0]->sound(), "sound_half");
  steps(15);
  EXPECT_TRUE(recording().playingChannels().empty());
}

// The game loops music by restarting it from its end notice: the new channel
// is added while the backend is delivering notices.
TEST_F(RecordingAudioTest, TuneRestartedFromItsEndNoticeLoopsWithoutAGap) {
  struct Looper {
    ChannelPtr channel;
    Connection done;
    std::vector<uint64_t> starts;
    void start() {
      starts.push_back(engine::clock().frame());
      channel = audio().play("sound_half", 0, 1);
      done = channel->on(kSoundComplete, [this] { start(); });
    }
  } tune;
  tune.start();
  audio().play("sound_half", 0, 1);  // ends in the same update as the tune
  steps(45);
  EXPECT_EQ(tune.starts, (std::vector<uint64_t>{0, 15, 30, 45}));
}

TEST_F(RecordingAudioTest, NewSoundSourceIsNotHiddenByCachedLengths) {
  EXPECT_DOUBLE_EQ(audio().duration("sound_half"), 0.5);
  serveSounds({{"sound_half", silentWav(1.0, 8000, 1, 16)}});
  EXPECT_DOUBLE_EQ(audio().duration("sound_half"), 1.0);
}
