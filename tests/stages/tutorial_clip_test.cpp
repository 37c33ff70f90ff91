#include <gtest/gtest.h>

#include <functional>

#include "app/config.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/timeline/clip.h"
#include "kit/effect.h"
#include "shell/app_shell.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

using namespace sumaventura;

namespace {

// The test tutorials of tests/stages/assets, one per pattern, on the frames
// of a test IntroClips, which counts the "COMPLETE" that reaches it.
class TutorialTest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    engine::library().open(SV_STAGES_TEST_ASSETS);
    registerShellClasses();
    intro = engine::library().createAs<engine::Clip>("IntroClips");
    engine::stage().addChild(intro);
    heard = intro->on(kComplete, [this] { ++completes; });
  }
  void TearDown() override {
    heard.disconnect();
    intro.reset();
    EngineTest::TearDown();
    // Back to the game's own assets for the tests that play the game.
    engine::library().open(sumaventura::assetsDir());
    engine::library().loadAll();
  }

  // The tutorial of that frame, built afresh, after its first frame ran.
  engine::ClipPtr show(const std::string& label) {
    intro->gotoAndStop(label == "intro_1" ? "intro_2" : "intro_1");
    intro->gotoAndStop(label);
    steps(1);
    return intro->getChild<engine::Clip>("tutorial");
  }

  // A finger on the button, if the tutorial shows it now.
  void tap(const std::string& name) {
    auto node = intro->findDescendant(name);
    ASSERT_TRUE(node) << name << " is not shown";
    auto b = node->getBounds(nullptr);
    engine::input().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    engine::input().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    engine::releaseDeferred();
  }

  engine::ClipPtr intro;
  engine::Connection heard;
  int completes = 0;
};

struct PatternCase {
  const char* label;
  const char* pattern;
  // From the tutorial's first frame to the moment gotit_btn works.
  std::function<void(TutorialTest&)> reachTheEnd;
};

TEST_F(TutorialTest, EveryPatternEndsTheIntroThroughGotItAndThroughTheSkipClip) {
  const PatternCase cases[] = {
      {"intro_1", "steps", [](TutorialTest& t) { t.tap("btn_next"), t.tap("btn_next"); }},
      {"intro_2", "animation", [](TutorialTest&) { steps(19); }},
      {"intro_3", "early buttons", [](TutorialTest&) { steps(9); }},
      {"intro_4", "single page", [](TutorialTest&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    show(c.label);
    c.reachTheEnd(*this);
    completes = 0;
    tap("gotit_btn");
    EXPECT_EQ(completes, 1);

    show(c.label);
    completes = 0;
    tap("salta_intro");
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TutorialTest, StepsPageForwardAndRepeatBringsBackAHeldFirstPage) {
  auto steps_clip = show("intro_1");
  steps(5);
  EXPECT_EQ(steps_clip->currentFrame(), 1);
  tap("btn_next");
  steps(5);
  EXPECT_EQ(steps_clip->currentFrame(), 2);
  EXPECT_FALSE(steps_clip->findDescendant("gotit_btn"));
  tap("btn_next");
  EXPECT_EQ(steps_clip->currentFrame(), 3);
  tap("btn_repeat");
  steps(5);
  EXPECT_EQ(steps_clip->currentFrame(), 1);
  EXPECT_EQ(completes, 0);
  // The pages work again from the start.
  tap("btn_next");
  tap("btn_next");
  tap("gotit_btn");
  EXPECT_EQ(completes, 1);
}

TEST_F(TutorialTest, AnimationWiresItsButtonsAtItsHoldAndRepeatPlaysItAgain) {
  auto anim = show("intro_2");
  steps(15);
  ASSERT_EQ(anim->currentFrame(), 16);
  tap("gotit_btn");  // drawn, not yet working
  tap("btn_repeat");
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(anim->currentFrame(), 16);
  steps(10);
  EXPECT_EQ(anim->currentFrame(), 20);
  tap("btn_repeat");
  EXPECT_EQ(anim->currentFrame(), 1);
  steps(5);
  EXPECT_EQ(anim->currentFrame(), 6);
  steps(20);
  EXPECT_EQ(anim->currentFrame(), 20);
  tap("gotit_btn");
  EXPECT_EQ(completes, 1);
}

TEST_F(TutorialTest, EarlyButtonsCompleteWhileTheAnimationStillRuns) {
  auto early = show("intro_3");
  steps(5);
  tap("gotit_btn");  // frame 6: drawn, not yet working
  EXPECT_EQ(completes, 0);
  steps(4);
  ASSERT_EQ(early->currentFrame(), 10);
  steps(3);
  tap("gotit_btn");
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(early->isPlaying());
  steps(30);
  EXPECT_EQ(early->currentFrame(), 30);  // holds short of its last frame

  // Frames it is not given fall back to the clip's end, and say so.
  testing_support::LogCapture log;
  auto untuned = engine::library().createAs<engine::Clip>("EarlyUntuned");
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "tutorial: EarlyUntuned: buttons_from is missing"), 1) << log.text();
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "tutorial: EarlyUntuned: hold_at 90 is no frame"), 1) << log.text();
  engine::stage().addChild(untuned);
  steps(20);
  EXPECT_EQ(untuned->currentFrame(), 12);
}

TEST_F(TutorialTest, SinglePageCannotRepeat) {
  auto page = show("intro_4");
  EXPECT_FALSE(page->findDescendant("btn_repeat")->hasEventListener(engine::kClick));
  tap("btn_repeat");
  steps(3);
  EXPECT_EQ(page->currentFrame(), 1);
  EXPECT_FALSE(page->isPlaying());
  EXPECT_EQ(completes, 0);
  tap("gotit_btn");
  EXPECT_EQ(completes, 1);
}

}  // namespace
