// The number line strip: where a release leaves it, the glide and the
// one-time hint.

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "games/games.h"
#include "games/recta_numerica.h"
#include "progress/stats_record.h"
#include "shell/app_shell.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_session.h"

using sumaventura::RectaNumerica;

namespace {

// Where a finger lands on the strip, which stands at y 620.
constexpr double kFingerX = 700, kFingerY = 680;

class RectaStrip : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::library().open(engine::defaultAssetsDir());
    sumaventura::registerGames();
    recta = engine::library().createAs<RectaNumerica>("RectaNumerica");
    ASSERT_TRUE(recta);
    recta->y = 620;
    engine::stage().addChild(recta);
    steps(1);
  }

  // Presses, moves the finger by each step with one frame after each move
  // (so the last move is the last frame's speed), and releases.
  void drag(const std::vector<double>& moves) {
    double fx = kFingerX;
    engine::input().pointerDown(fx, kFingerY);
    for (double dx : moves) {
      fx += dx;
      engine::input().pointerMove(fx, kFingerY);
      steps(1);
    }
    engine::input().pointerUp(fx, kFingerY);
  }

  std::shared_ptr<RectaNumerica> recta;
};

TEST_F(RectaStrip, FirstFrameSetsTheDragRectangleFromItsWidth) {
  const double w = recta->width();
  EXPECT_GT(w, 6000);  // 0 to 100 at about 70 units a number
  EXPECT_DOUBLE_EQ(recta->limit_x, 95 - w);
  EXPECT_DOUBLE_EQ(recta->limit_width, w - 95);
  EXPECT_DOUBLE_EQ(recta->limit_y, 620);
  EXPECT_DOUBLE_EQ(recta->limit_height, 0);
  EXPECT_FALSE(recta->isPlaying());
}

struct Release {
  const char* what;
  std::vector<double> moves;  // finger moves, one frame each
  double expectedX;           // -1 stands for the left bound 95 − w
};

TEST_F(RectaStrip, ReleaseGlidesHomeFlingsOrStays) {
  const Release cases[] = {
      {"near home, however fast: home", {-60, -39}, 0},
      {"near home, fast the other way: home", {-90, 80}, 0},
      {"far, speed exactly 5: stays", {-300, 5}, -295},
      {"far, speed exactly -5: stays", {-300, -5}, -305},
      {"far, speed 6: flings on", {-300, 6}, -288},
      {"fling ends within 100 of home: home", {-210, 60}, 0},
      {"fling carries on", {-1000, -40}, -1080},
      {"fling would pass the left bound: stops there", {-3000, -3900}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    recta->x = 0;
    drag(c.moves);
    steps(20);  // a glide lasts 15 frames
    const double expected = c.expectedX == -1 ? recta->limit_x : c.expectedX;
    EXPECT_NEAR(recta->x, expected, 1e-9);
    EXPECT_FALSE(recta->tween && recta->tween->playing());
    EXPECT_DOUBLE_EQ(recta->y, 620);
  }
}

TEST_F(RectaStrip, ReleaseOffTheStripStillEndsTheDrag) {
  engine::input().pointerDown(kFingerX, kFingerY);
  engine::input().pointerMove(kFingerX - 500, 100);
  steps(1);
  engine::input().pointerUp(kFingerX - 500, 100);  // over the sky, not the strip
  EXPECT_FALSE(engine::input().dragged());
  engine::input().pointerMove(kFingerX - 900, 100);
  EXPECT_DOUBLE_EQ(recta->x, -500);
}

TEST_F(RectaStrip, PressStopsTheGlide) {
  drag({-1000, -40});
  steps(3);
  ASSERT_TRUE(recta->tween && recta->tween->playing());
  const double caught = recta->x;
  engine::input().pointerDown(kFingerX, kFingerY);
  steps(20);
  EXPECT_DOUBLE_EQ(recta->x, caught);
  EXPECT_FALSE(recta->tween && recta->tween->playing());
  engine::input().pointerUp(kFingerX, kFingerY);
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
  auto recta = strip();
  ASSERT_TRUE(recta);
  recta->visible = false;
  g.steps(2);
  recta->visible = true;
  g.steps(30);
  EXPECT_FALSE(hintShows());
}

TEST_F(RectaHint, PressWithNoHintShowingStillRecordsItSeen) {
  auto recta = strip();
  ASSERT_TRUE(recta);
  recta->visible = false;
  g.steps(2);
  recta->visible = true;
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
