/*
 * Runs the shell's classes against the game's real assets, without a whole game session. The
 * fixture opens the asset library and registers the classes its symbols name; the tests then
 * create symbols by name, put the animated ones on the stage and step frames by hand. Results are
 * read back as frame numbers, labels, bytes loaded and recorded sounds.
 */
#include <gtest/gtest.h>

#include "app/config.h"
#include "engine/app/frame_step.h"
#include "engine/audio/audio.h"
#include "engine/display/stage.h"
#include "engine/input/button.h"
#include "engine/library/library.h"
#include "games/games.h"
#include "shell/app_shell.h"
#include "shell/story_clips.h"
#include "stages/catalogue.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_save_dir.h"

using namespace sumaventura;

namespace {

// The game's own assets with the shell's and the games' classes, as the
// game starts them.
class ShellClips : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::library().open(sumaventura::assetsDir());
    registerShellClasses();
    registerGames();
  }
  // Empties the recorder as it reads, so a call whose result is ignored serves to forget earlier
  // sounds.
  static std::vector<std::string> soundsPlayed() {
    std::vector<std::string> names;
    for (auto& s : dynamic_cast<engine::RecordingAudio&>(engine::audio()).takePlayed()) names.push_back(s.name);
    return names;
  }
  testing_support::TempSaveDir saves;
};

TEST_F(ShellClips, TheLoadingScreenShowsBeforeTheRestOfTheAssetsIsReadAllOnTheNextFrame) {
  auto& lib = engine::library();
  engine::stage().addChild(lib.createAs<AppShell>("AppShell"));
  size_t read = lib.bytesLoaded();
  // If everything were loaded already, both checks below would pass without showing when the
  // reading happens.
  ASSERT_LT(read, lib.bytesTotal());
  engine::stepFrame();
  EXPECT_EQ(lib.bytesLoaded(), read) << "assets were read on the frame that first shows the loading screen";
  engine::stepFrame();
  EXPECT_EQ(lib.bytesLoaded(), lib.bytesTotal()) << "the reading was spread over frames";
}

TEST_F(ShellClips, EveryClassTheAssetsNameIsRegisteredAndButtonsStillBuildAsButtons) {
  auto& lib = engine::library();
  for (const auto& symbol : lib.symbols()) {
    const auto& behaviour = lib.timeline(symbol)->behaviour;
    // Symbols without a class of their own are plain art and have nothing to register.
    if (!behaviour.empty()) {
      EXPECT_TRUE(lib.hasBehaviour(behaviour)) << symbol << ": class " << behaviour;
    }
  }
  for (const char* b : {"BtnJugar", "BtnSaltar", "BtnOpciones", "BtnCerrar", "MenuMapButton_1", "MenuMapButton_6",
                        "GotIt_btn"}) {
    auto button = lib.createAs<engine::Button>(b);
    ASSERT_TRUE(button) << b;
    EXPECT_EQ(button->currentFrameLabel(), "up") << b;
    EXPECT_FALSE(button->mouseChildren) << b;
  }
}

TEST_F(ShellClips, IntroClipsHoldsOnAFrameForEveryIntroNumber) {
  auto intro = engine::library().createAs<engine::Clip>("IntroClips");
  ASSERT_TRUE(intro);
  engine::stage().addChild(intro);
  for (int n : introNumbers()) {
    std::string label = "intro_" + std::to_string(n);
    int f = intro->frameOf(label);
    // Frames count from 1, so 0 means the label does not exist.
    ASSERT_NE(f, 0) << label;
    // Played into, the frame stops the clip there.
    intro->gotoAndStop(f == 1 ? intro->totalFrames() : f - 1);
    // Starting one frame before the label, three steps would overshoot it by two if the clip did
    // not stop. A label on frame 1 is reached by wrapping round from the last frame.
    intro->play();
    steps(3);
    EXPECT_EQ(intro->currentFrameLabel(), label);
  }
}

TEST_F(ShellClips, DrNoArrivesAndWaitsOrIsDefeatedOnEachMap) {
  auto drno = engine::library().createAs<DrNoEnds>("drnoends");
  ASSERT_TRUE(drno);
  engine::stage().addChild(drno);
  steps(3);
  EXPECT_EQ(drno->currentFrame(), 1);
  for (int m = 1; m <= 6; ++m) {
    SCOPED_TRACE(m);
    // Maps count from 1, the sections from 0.
    const auto& s = DrNoEnds::kSections[m - 1];
    const std::string arrive = "end_" + std::to_string(m);
    ASSERT_EQ(drno->frameOf(arrive), s.arrival);
    ASSERT_EQ(drno->frameOf(arrive + "_out"), s.out);
    drno->gotoAndPlay(arrive);
    // Ten steps more than the way takes: with an arrival at 20 and a wait at 50, 40 steps must
    // still end on 50.
    steps(s.waits - s.arrival + 10);
    EXPECT_EQ(drno->currentFrame(), s.waits);
    // Forgets the sounds of the arrival, so the next check sees only the defeat's.
    soundsPlayed();
    drno->gotoAndPlay(arrive + "_out");
    // No frame is stepped in between: the jump itself must play the sound.
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound_kaboomaii"});
    steps(s.end - s.out + 10);
    // Maps 1 to 5 go back to the resting frame 1; the sixth stays on its last frame, which is also
    // the clip's last.
    EXPECT_EQ(drno->currentFrame(), m < 6 ? 1 : s.end);
  }
  EXPECT_EQ(drno->totalFrames(), DrNoEnds::kSections[5].end);
}

}  // namespace
