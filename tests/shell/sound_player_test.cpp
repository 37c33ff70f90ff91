/*
 * Runs SoundPlayer on the engine's recording audio and checks what it starts, loops, silences and
 * resumes. Frames are advanced by hand with steps(), and played() hands over the starts recorded
 * since it was last called, so each check depends on the calls before it. The volume reaches the
 * player through the save store, and the architecture override decides whether deactivation
 * silences the music.
 */
#include <gtest/gtest.h>

#include "engine/app/platform.h"
#include "engine/store/store.h"
#include "progress/progress.h"
#include "shell/sound_player.h"
#include "tests/engine/audio/sound_fixture.h"
#include "tests/support/temp_save_dir.h"

using namespace sumaventura;
using testing_support::EngineTest;

class SoundPlayerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    audio_test::serveSounds({{"tune", audio_test::silentWav(0.5, 8000, 1, 16)},
                             {"other", audio_test::silentWav(0.5, 8000, 1, 16)}});
  }
  void TearDown() override {
    // The override outlives a test, so the ARM one would otherwise pass its pausing behaviour on
    // to the next.
    engine::overrideArchitecture("x86");
    EngineTest::TearDown();
  }
  std::vector<engine::PlayedSound> played() { return recorder().takePlayed(); }
  engine::RecordingAudio& recorder() { return dynamic_cast<engine::RecordingAudio&>(engine::audio()); }
  void storeVolume(double v) {
    engine::Store::get(kSaveStore).set(kStatsKey, {{"volume", v}});
  }
  testing_support::TempSaveDir dir_;
};

TEST_F(SoundPlayerTest, LoadOfTheLoadedNameDoesNothingEvenAfterStop) {
  SoundPlayer p;
  p.load("tune");
  ASSERT_EQ(played().size(), 1u);
  EXPECT_TRUE(p.isPlaying());
  p.load("tune");
  EXPECT_TRUE(played().empty());
  p.stop();
  p.load("tune");
  EXPECT_TRUE(played().empty());
  EXPECT_FALSE(p.isPlaying());
  p.play();  // what the shell does where the same music must start again
  EXPECT_EQ(played().size(), 1u);
  p.load("other");
  auto s = played();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].name, "other");
  EXPECT_EQ(recorder().playingChannels().size(), 1u);  // the old tune stopped
}

TEST_F(SoundPlayerTest, EveryLoopRereadsTheVolumeAndStopEndsTheLoop) {
  SoundPlayer p;
  p.load("tune");  // no record stored: full volume
  EXPECT_DOUBLE_EQ(played().at(0).volume, 1.0);
  storeVolume(0.3);
  // Fifteen steps must last longer than 0.5 s but less than 1.0 s, or the single restart expected
  // below would be none or two.
  steps(15);  // the 0.5 s tune ends and starts again
  auto s = played();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(s[0].volume, 0.3);
  EXPECT_DOUBLE_EQ(s[0].start, 0.0);
  p.stop();
  steps(30);
  EXPECT_TRUE(played().empty());
  EXPECT_TRUE(recorder().playingChannels().empty());
}

TEST_F(SoundPlayerTest, DeactivationOnArmSilencesButResumeRestartsFromTheBeginning) {
  engine::overrideArchitecture("ARM");
  SoundPlayer p;
  p.load("tune");
  // Takes the start made by load, so that the later checks see only new ones.
  played();
  steps(5);
  engine::lifecycle().dispatchEvent(engine::kDeactivate);
  EXPECT_TRUE(recorder().playingChannels().empty());
  EXPECT_TRUE(p.isPlaying());
  steps(30);
  EXPECT_TRUE(played().empty());  // no loop while paused
  p.unPauseSound();
  auto s = played();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(s[0].start, 0.0);
}

TEST_F(SoundPlayerTest, DeactivationElsewhereChangesNothing) {
  engine::overrideArchitecture("x86");
  SoundPlayer p;
  p.load("tune");
  engine::lifecycle().dispatchEvent(engine::kDeactivate);
  EXPECT_EQ(recorder().playingChannels().size(), 1u);
  // A stopped player is not resumed.
  p.stop();
  p.unPauseSound();
  // The one start is load's own, not taken until now, so unPauseSound after stop added none.
  EXPECT_EQ(played().size(), 1u);
}
