// The hundred-table button: taps reach the game that placed it. Its
// one-time hint is tested through the real shell (tests/games/hints_test.cpp).

#include <gtest/gtest.h>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "kit/btn_tabla100.h"
#include "tests/kit/kit_fixture.h"

namespace {

using BtnTabla100Test = kit_testing::GameArtTest;

TEST_F(BtnTabla100Test, ATapOnItsFaceReachesTheButton) {
  auto button = engine::library().createAs<sumaventura::BtnTabla100>("btn_tabla100");
  ASSERT_TRUE(button);
  button->x = 1150;
  button->y = 12;
  engine::stage().addChild(button);
  int taps = 0;
  auto heard = button->on(engine::kClick, [&taps] { ++taps; });
  steps(1);
  // The middle of its 100 × 100 face.
  engine::input().pointerDown(1200, 62);
  engine::input().pointerUp(1200, 62);
  EXPECT_EQ(taps, 1);
}

}  // namespace
