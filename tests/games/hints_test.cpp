// The one-time hints through the real shell: the games' tree reaches them,
// nothing else does; the number line's hint and the hundred-table button's.

#include <gtest/gtest.h>

#include <memory>

#include "engine/display/container.h"
#include "engine/display/stage.h"
#include "engine/library/library.h"
#include "kit/btn_tabla100.h"
#include "kit/hints.h"
#include "kit/recta_numerica.h"
#include "progress/stats_record.h"
#include "shell/app_shell.h"
#include "tests/support/game_session.h"

using sumaventura::Hints;
using sumaventura::RectaNumerica;
using testing_support::GameSession;

namespace {

// From the start to the game of stage 2, as a child goes.
void toStage2(GameSession& g, std::shared_ptr<engine::Container>& game) {
  ASSERT_TRUE(g.toMenu());
  g.ok("stage 2");
  ASSERT_EQ(g.screen(), "game");
  game = g.shell().gameContainer().getChild<engine::Container>("game");
  ASSERT_TRUE(game);
}

TEST(ShellHints, OnlyWhatTheShellHoldsFindsThem) {
  GameSession g;
  std::shared_ptr<engine::Container> game;
  ASSERT_NO_FATAL_FAILURE(toStage2(g, game));
  // A part of the game two containers deep.
  auto holder = std::make_shared<engine::Container>();
  auto deep = std::make_shared<engine::Container>();
  holder->addChild(deep);
  game->addChild(holder);
  Hints* shellHints = &g.shell();
  EXPECT_EQ(Hints::of(*deep), shellHints);
  // The shell answers for its record.
  EXPECT_FALSE(Hints::of(*deep)->seen(sumaventura::keys::kHelpTabla));
  g.shell().stats().setFlag(sumaventura::keys::kHelpTabla);
  EXPECT_TRUE(Hints::of(*deep)->seen(sumaventura::keys::kHelpTabla));
  // Off the shell's tree: never placed, or taken out with the game.
  EXPECT_EQ(Hints::of(*std::make_shared<engine::Container>()), nullptr);
  g.ok("key back");
  ASSERT_FALSE(g.shell().gameContainer().getChildByName("game"));
  EXPECT_EQ(Hints::of(*deep), nullptr);
}

TEST(BtnTabla100, AsksForTheTableHintOnlyWhenShownAndNotYetSeen) {
  struct Case {
    const char* what;
    bool visible;
    bool seen;
    bool hint;
  };
  const Case cases[] = {
      {"shown, not yet seen", true, false, true},
      {"hidden by its game", false, false, false},
      {"seen before", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameSession g;
    std::shared_ptr<engine::Container> game;
    ASSERT_NO_FATAL_FAILURE(toStage2(g, game));
    if (c.seen) g.shell().stats().setFlag(sumaventura::BtnTabla100::kHelpFlag);
    auto button = engine::library().createAs<sumaventura::BtnTabla100>("btn_tabla100");
    ASSERT_TRUE(button);
    button->name = "btn_tabla100";
    button->x = 1150;
    button->y = 12;
    button->visible = c.visible;
    game->addChild(button);
    EXPECT_FALSE(g.ok("find help_tabla")["visible"]);
    g.steps(1);
    EXPECT_EQ(g.ok("find help_tabla")["visible"], c.hint);
    // Shown later, it asks no more: the hint belongs to its first frame.
    button->visible = true;
    g.steps(2);
    EXPECT_EQ(g.ok("find help_tabla")["visible"], c.hint);
  }
}

// The hint, through the real game: stage 5 holds a counting game with the
// strip on screen.
class RectaHint : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g.toMenu());
    g.playStage(5);
    g.steps(1);          // the intro's skip button is wired on its first frame
    g.ok("intro skip");  // the game is made; its first frame has not run
  }
  bool hintShows() { return g.ok("find help_recta")["visible"]; }
  std::shared_ptr<RectaNumerica> strip() {
    return std::dynamic_pointer_cast<RectaNumerica>(g.shell().find("recta_numerica"));
  }
  // The game hides the strip over the frame of its hint check, then shows it.
  void hideDuringTheCheck() {
    auto recta = strip();
    ASSERT_TRUE(recta);
    recta->visible = false;
    g.steps(2);
    recta->visible = true;
  }
  testing_support::GameSession g;
};

TEST_F(RectaHint, ShowsTheFrameAfterTheFirstAndAPressClosesItForGood) {
  ASSERT_TRUE(strip());
  g.steps(1);
  EXPECT_FALSE(hintShows());
  g.steps(1);
  EXPECT_TRUE(hintShows());
  g.ok("tapxy 700 680");  // on the strip
  EXPECT_FALSE(hintShows());
  EXPECT_EQ(g.ok("record")["stored"][sumaventura::keys::kHelpRecta], 1);
  g.steps(30);
  EXPECT_FALSE(hintShows());
}

TEST_F(RectaHint, StripHiddenAtTheCheckShowsNoHintWhenShownLater) {
  ASSERT_NO_FATAL_FAILURE(hideDuringTheCheck());
  g.steps(30);
  EXPECT_FALSE(hintShows());
}

TEST_F(RectaHint, PressWithNoHintShowingStillRecordsItSeen) {
  ASSERT_NO_FATAL_FAILURE(hideDuringTheCheck());
  g.ok("tapxy 700 680");  // on the strip
  EXPECT_EQ(g.ok("record")["stored"][sumaventura::keys::kHelpRecta], 1);
}

// Where the hint stands, in both games that show the strip: every part of
// it clear of the exercise and the keypad, on the screen, and the hand
// above the strip's numbers wherever its sweep takes it.
struct Box {
  double x, y, w, h;
  bool meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

Box boxOf(const nlohmann::json& found) { return {found["x"], found["y"], found["width"], found["height"]}; }

TEST(RectaHintPlace, KeepsClearOfTheExerciseAndTheNumbers) {
  for (int stage : {5, 15}) {  // the counting game, the operation game
    SCOPED_TRACE("stage " + std::to_string(stage));
    testing_support::GameSession g;
    ASSERT_TRUE(g.toMenu());
    g.playStage(stage);
    g.steps(1);
    g.ok("intro skip");
    g.steps(2);
    ASSERT_TRUE(g.ok("find help_recta")["visible"]);
    const Box panel = boxOf(g.ok("find game.panel"));
    const Box keypad = boxOf(g.ok("find game.teclado"));
    const Box strip = boxOf(g.ok("find recta_numerica"));
    EXPECT_LE(strip.y + strip.h, engine::kStageHeight);
    const double numbersTop = strip.y + 60;  // the marks' line is at 42, the numbers below
    for (int frame = 0; frame < 60; frame += 10) {
      for (const char* part : {"bubble", "txt", "btn_close", "hand", "arrows"}) {
        SCOPED_TRACE(std::string(part) + " at frame " + std::to_string(frame));
        const Box b = boxOf(g.ok(std::string("find help_recta.") + part));
        EXPECT_FALSE(b.meets(panel));
        EXPECT_FALSE(b.meets(keypad));
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.w, engine::kStageWidth);
        EXPECT_LE(b.y + b.h, numbersTop);
      }
      g.steps(10);
    }
  }
}

}  // namespace

namespace {

// The table games through the shell, on a first visit and on a later one:
// the subtraction table shows both hints, each until closed once; the step
// tables never show the table's.
TEST(TableGameHints, EachShowsUntilClosedOnceAndTheStepTablesShowNoTableHint) {
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  auto visit = [&g](int stage) {
    g.ok("stage " + std::to_string(stage));
    g.steps(2);
    g.ok("intro skip");
    g.steps(3);
  };
  visit(32);
  EXPECT_TRUE(g.ok("find help_tabla")["visible"]);
  EXPECT_TRUE(g.ok("find help_recta")["visible"]);
  // The button closes the table hint for good and opens one table.
  g.ok("tap gameContainer.game.btn_tabla100");
  g.ok("tap gameContainer.game.btn_tabla100");
  EXPECT_FALSE(g.ok("find help_tabla")["visible"]);
  EXPECT_EQ(g.ok("record")["stored"][sumaventura::keys::kHelpTabla], 1);
  EXPECT_TRUE(g.ok("find gameContainer.game.tablapop")["visible"]);
  g.ok("key back");
  visit(32);
  EXPECT_FALSE(g.ok("find help_tabla")["visible"]);
  EXPECT_TRUE(g.ok("find help_recta")["visible"]);  // not closed yet
  g.ok("key back");

  GameSession fresh;
  ASSERT_TRUE(fresh.toMenu());
  fresh.ok("stage 28");
  fresh.steps(2);
  fresh.ok("intro skip");
  fresh.steps(3);
  EXPECT_FALSE(fresh.ok("find help_tabla")["visible"]);
  EXPECT_FALSE(fresh.ok("find gameContainer.game.btn_tabla100")["visible"]);
}

}  // namespace
