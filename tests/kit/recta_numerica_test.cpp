// The number line strip: where a release leaves it and the glide. Its
// one-time hint is tested through the real shell (tests/games/hints_test.cpp).

#include <gtest/gtest.h>

#include <vector>

#include "app/config.h"
#include "engine/audio/speech.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "kit/recta_numerica.h"
#include "tests/kit/kit_fixture.h"

using sumaventura::RectaNumerica;

namespace {

// Where a finger lands on the strip, which stands at y 620.
constexpr double kFingerX = 700, kFingerY = 680;

class RectaStrip : public kit_testing::GameArtTest {
 protected:
  void SetUp() override {
    GameArtTest::SetUp();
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

}  // namespace

TEST_F(RectaStrip, TapOnANumberReadsItsWordAndADragReadsNothing) {
  auto& voice = dynamic_cast<engine::RecordingSpeech&>(engine::speech());
  // Numbers stand 70 apart from 0 at x 50 of the strip (the field's centre).
  const struct {
    double stripX, fingerX;
    const char* heard;
  } taps[] = {{0, 50, "cero"}, {0, 50 + 70 * 7 + 20, "siete"}, {-1400, 50 + 70 * 1, "veintiuno"}};
  for (auto t : taps) {
    SCOPED_TRACE(t.heard);
    recta->x = t.stripX;
    engine::input().pointerDown(t.fingerX, kFingerY);
    engine::input().pointerUp(t.fingerX, kFingerY);
    auto spoken = voice.takeSpoken();
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0].text, t.heard);
    steps(20);
  }
  recta->x = 0;
  drag({-60, -60});
  EXPECT_TRUE(voice.takeSpoken().empty());
}
