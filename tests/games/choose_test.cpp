// "¿Hay una decena?": the order of its eight pictures, a wrong answer on a
// picture with a ten, and its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/time/random.h"
#include "games/choose.h"
#include "tests/games/game_fixture.h"

using sumaventura::Choose;

namespace {

class ChooseGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<Choose> make(uint64_t seed) {
    auto game = build<Choose>(seed);
    steps(1);
    return game;
  }

  static void tap(Choose& game, bool yes) { game.comprueba(game.getChildByName(yes ? "btn_1" : "btn_0")); }
  static int picture(Choose& game) { return game.dibujos->currentFrame(); }
};

TEST_F(ChooseGame, ShowsEachPictureOnceInARandomOrderWithItsOwnAnswer) {
  std::set<std::vector<int>> orders;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    auto game = make(seed);
    std::vector<int> shown;
    for (int q = 0; q < 8; ++q) {
      const int p = picture(*game);
      shown.push_back(p);
      // Only the bundle, the full ten-frame and the ten apples hold a ten.
      EXPECT_EQ(game->respuesta(), p >= 5 && p <= 7 ? '1' : '0') << "picture " << p;
      tap(*game, game->respuesta() == '1');
    }
    orders.insert(shown);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  }
  EXPECT_GT(orders.size(), 6u);
}

TEST_F(ChooseGame, NoOnTheFullTenFrameIsAnErrorAndKeepsIt) {
  auto game = make(3);
  while (picture(*game) != 6) tap(*game, game->respuesta() == '1');
  const unsigned answered = game->total;
  events.clear();
  tap(*game, false);
  tap(*game, false);
  EXPECT_EQ(events, (std::vector<std::string>{Choose::kError, Choose::kError}));
  EXPECT_EQ(picture(*game), 6);
  EXPECT_EQ(game->total, answered);
  tap(*game, true);
  EXPECT_EQ(events.back(), Choose::kAcierto);
  EXPECT_NE(picture(*game), 6);
}

TEST_F(ChooseGame, EightRightAnswersCompleteOnceOnTheWellDonePicture) {
  auto game = make(5);
  for (int q = 0; q < 8; ++q) {
    EXPECT_EQ(count(Choose::kComplete), 0);
    tap(*game, game->respuesta() == '1');
    // The tapped button bursts but stays in view for the next picture.
    if (q < 7) {
      EXPECT_TRUE(game->getChildByName("btn_1")->visible && game->getChildByName("btn_0")->visible);
    }
  }
  EXPECT_EQ(count(Choose::kAcierto), 8);
  EXPECT_EQ(count(Choose::kComplete), 1);
  EXPECT_EQ(game->dibujos->currentLabel(), "fin");
  EXPECT_FALSE(game->getChildByName("btn_1")->visible);
  EXPECT_FALSE(game->getChildByName("btn_0")->visible);
  steps(60);  // the last burst ends without touching anything gone
  EXPECT_EQ(count(Choose::kComplete), 1);
}

}  // namespace
