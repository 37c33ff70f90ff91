// Every tutorial drawn so far, shown by the real stage runner before its
// game: it stands on its own intro frame, is built by the pattern its clip
// declares, cannot be ended before its end buttons work, and ends the intro
// (its game starts) through gotit_btn there, or through its skip button
// from its first frame. Repeat brings back the start.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "shell/app_shell.h"
#include "stages/catalogue.h"
#include "stages/game_registry.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;

namespace {

enum class Pattern { Steps, Animation, EarlyButtons, Page };

struct Intro {
  int intro;
  int stage;
  unsigned game;  // the stage's game (from 0) that the tutorial comes before
  const char* clip;
  Pattern pattern;
  int last;         // pages (steps), or the frame it holds at
  int buttonsFrom;  // early buttons only: where gotit_btn starts to work
};

// How a case is named in test listings.
void PrintTo(const Intro& in, std::ostream* os) { *os << "intro " << in.intro << " (" << in.clip << ")"; }

const char* behaviour(Pattern p) {
  switch (p) {
    case Pattern::Steps: return "TutorialSteps";
    case Pattern::Animation: return "TutorialAnimation";
    case Pattern::EarlyButtons: return "TutorialEarlyButtons";
    case Pattern::Page: return "TutorialPage";
  }
  return "";
}

const Intro kIntros[] = {
    {1, 0, 0, "mc_intro_1", Pattern::Animation, 425, 0},
    {2, 1, 0, "mc_intro_2", Pattern::Animation, 192, 0},
    {3, 15, 0, "mc_intro_8", Pattern::Animation, 249, 0},
    {4, 16, 0, "mc_intro_4", Pattern::Animation, 236, 0},
    {5, 17, 0, "mc_intro_14", Pattern::Steps, 4, 0},
    {9, 3, 0, "mc_intro_9", Pattern::Animation, 215, 0},
    {11, 4, 0, "mc_intro_11", Pattern::Steps, 3, 0},
    {14, 17, 1, "mc_intro_0", Pattern::Steps, 3, 0},
    {18, 5, 0, "mc_intro_18", Pattern::Animation, 227, 0},
    {19, 6, 0, "mc_intro_19", Pattern::Animation, 258, 0},
    {20, 7, 0, "mc_intro_20", Pattern::Animation, 300, 0},
    {22, 9, 0, "mc_intro_22", Pattern::Animation, 280, 0},
    {23, 10, 0, "mc_intro_23", Pattern::Page, 1, 0},
    {26, 12, 1, "mc_intro_26", Pattern::Steps, 4, 0},
    {32, 22, 1, "mc_intro_72", Pattern::EarlyButtons, 351, 251},
    {41, 24, 0, "mc_intro_41", Pattern::Steps, 3, 0},
    {44, 36, 0, "mc_intro_44", Pattern::Animation, 280, 0},
    {47, 32, 0, "mc_intro_47", Pattern::Steps, 4, 0},
    {51, 28, 0, "mc_intro_51", Pattern::Steps, 13, 0},
    {57, 34, 0, "mc_intro_57", Pattern::Steps, 13, 0},
    {76, 44, 0, "mc_intro_76", Pattern::Steps, 4, 0},
    {77, 45, 0, "mc_intro_77", Pattern::EarlyButtons, 454, 300},
    {78, 9, 1, "mc_intro_12", Pattern::Page, 1, 0},
    {320, 22, 0, "mc_intro_13", Pattern::Steps, 2, 0},
};

// A game that only comes after a tutorial's own one and is not built yet.
struct StandIn : sumaventura::Game {
  explicit StandIn(const sumaventura::GameArgs& args) : Game("", args) {}
};

class Tutorial : public testing::TestWithParam<Intro> {
 protected:
  void SetUp() override {
    const Intro& in = GetParam();
    auto games = sumaventura::getGames(std::to_string(in.stage));
    for (unsigned i = in.game + 1; i < games.size(); ++i) {
      if (sumaventura::hasGame(games[i].type)) continue;
      sumaventura::registerGame(games[i].type, [](const sumaventura::GameArgs& args) { return std::make_shared<StandIn>(args); });
      standIns_.push_back(games[i].type);
    }
    ASSERT_TRUE(g.toMenu());
    g.ok("stage " + std::to_string(in.stage));
    g.steps(1);
    // The games before this one, answered right; then frame by frame, so
    // that the intro is caught on its first frame.
    for (int guard = 0; guard < 100 && g.shell().gameIndex() < in.game; ++guard) {
      g.ok(introShown() ? "intro skip" : "answer right");
      for (int f = 0; f < 30 && !(g.shell().gameIndex() == in.game && introShown()); ++f) g.steps(1);
    }
    if (in.game > 0) g.steps(1);
    auto intro = container().getChild<engine::Clip>("intro");
    ASSERT_TRUE(intro) << "no intro before game " << in.game << " of stage " << in.stage;
    ASSERT_EQ(intro->currentFrameLabel(), "intro_" + std::to_string(in.intro));
    tutorial = intro->getChild<engine::Clip>("tutorial");
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->timeline().symbol, in.clip);
    EXPECT_EQ(tutorial->timeline().behaviour, behaviour(in.pattern));
  }
  void TearDown() override {
    for (const auto& type : standIns_) sumaventura::unregisterGame(type);
  }

  engine::Container& container() { return g.shell().gameContainer(); }
  bool introShown() { return container().getChildByName("intro") != nullptr; }
  bool gameStarted() { return container().getChildByName("game") && !introShown(); }
  bool shows(const std::string& name) {
    auto node = tutorial->findDescendant(name);
    return node && node->reallyVisible();
  }

  // Pages through with btn_next (no end button on the pages before the
  // last), or plays on to where the buttons work.
  void toEnd() {
    const Intro& in = GetParam();
    if (in.pattern == Pattern::Steps) {
      for (int page = 1; page < in.last; ++page) {
        ASSERT_EQ(tutorial->currentFrame(), page);
        EXPECT_FALSE(shows("gotit_btn")) << "a dead gotit_btn on page " << page;
        g.ok("tap gameContainer.intro.tutorial.btn_next");
        g.steps(2);
      }
      EXPECT_FALSE(shows("btn_next")) << "a dead btn_next on the last page";
    } else if (in.pattern != Pattern::Page) {
      // Halfway, gotit_btn does not end it yet, whether or not it shows.
      const int from = in.pattern == Pattern::EarlyButtons ? in.buttonsFrom : in.last;
      g.steps(from / 2);
      g.run("tap gameContainer.intro.tutorial.gotit_btn");
      EXPECT_FALSE(gameStarted()) << "ended halfway";
      g.steps(from - from / 2 + 1);
    }
  }

  GameSession g;
  engine::ClipPtr tutorial;

 private:
  std::vector<std::string> standIns_;
};

TEST_P(Tutorial, EndsThroughGotItWhereItsButtonsWork) {
  ASSERT_NO_FATAL_FAILURE(toEnd());
  const Intro& in = GetParam();
  if (in.pattern == Pattern::EarlyButtons) {
    EXPECT_LT(tutorial->currentFrame(), in.last) << "the buttons must work while it still runs";
    g.steps(in.last);
  } else if (in.pattern == Pattern::Animation) {
    g.steps(20);
  }
  EXPECT_EQ(tutorial->currentFrame(), in.last) << "does not hold on its last frame";
  EXPECT_EQ(tutorial->totalFrames(), in.last);
  ASSERT_TRUE(shows("gotit_btn"));
  EXPECT_FALSE(gameStarted());
  g.ok("tap gameContainer.intro.tutorial.gotit_btn");
  EXPECT_TRUE(gameStarted());
  EXPECT_EQ(g.shell().gameIndex(), in.game);
}

TEST_P(Tutorial, RepeatGoesBackToTheStartAndItEndsAgain) {
  if (GetParam().pattern == Pattern::Page) {
    EXPECT_FALSE(shows("btn_repeat")) << "a single page cannot be repeated";
    return;
  }
  ASSERT_NO_FATAL_FAILURE(toEnd());
  ASSERT_TRUE(shows("btn_repeat"));
  g.ok("tap gameContainer.intro.tutorial.btn_repeat");
  EXPECT_LE(tutorial->currentFrame(), 2);
  EXPECT_FALSE(gameStarted());
  ASSERT_NO_FATAL_FAILURE(toEnd());
  g.ok("tap gameContainer.intro.tutorial.gotit_btn");
  EXPECT_TRUE(gameStarted());
}

TEST_P(Tutorial, SkipOnTheFirstFrameStartsTheGame) {
  EXPECT_LE(tutorial->currentFrame(), 2);
  EXPECT_TRUE(g.ok("intro skip")["ended"]);
  EXPECT_TRUE(gameStarted());
  EXPECT_EQ(g.shell().gameIndex(), GetParam().game);
}

INSTANTIATE_TEST_SUITE_P(Intros, Tutorial, testing::ValuesIn(kIntros), [](const testing::TestParamInfo<Intro>& info) {
  return "intro_" + std::to_string(info.param.intro);
});

}  // namespace
