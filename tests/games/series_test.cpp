// The series game built directly in a game container: each frame's boxes
// and given numbers, where taps bind the keypad, how each box is judged
// against its own place, and the 33 right answers of a game.

#include <gtest/gtest.h>

#include "games/series.h"
#include "kit/utils.h"
#include "tests/games/game_fixture.h"

using sumaventura::Series;

namespace {

class SeriesGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<Series> make() { return build<Series>(1); }
  static std::string text(Series& game, unsigned position) { return game.field(position)->text(); }
  static engine::NodePtr box(Series& game, unsigned position) {
    return game.getChildByName("num" + std::to_string(position + 1));
  }
  // Right answers until the game shows frame `frame` and takes answers.
  void playTo(Series& game, int frame) {
    while (game.currentFrame() < frame) {
      enter(*game.teclado, std::to_string(game.soluciones[game.index_cuadros]));
      waitWhileBusy(game);
    }
  }
};

TEST_F(SeriesGame, EachFrameShowsItsBoxesWithTheGivenNumbersAndMarksTheFirstToFill) {
  struct Case {
    int frame;
    unsigned boxes;
    std::vector<std::string> shown;  // per box, "" to fill
    unsigned first;                  // position the keypad writes into first
  };
  const Case cases[] = {
      {1, 9, {"10", "20", "", "", "", "", "", "", ""}, 2},
      {2, 9, {"90", "80", "", "", "", "", "", "", ""}, 2},
      {3, 5, {"10", "30", "", "", ""}, 2},
      {4, 5, {"0", "20", "", "", ""}, 2},
      {5, 9, {"10", "20", "", "40", "50", "", "70", "80", ""}, 2},
      {6, 9, {"90", "", "70", "60", "", "40", "30", "", "10"}, 1},
      {7, 5, {"0", "20", "", "60", "80"}, 2},
      {8, 5, {"10", "", "50", "", "90"}, 1},
      {9, 5, {"90", "70", "", "30", ""}, 2},
      {10, 5, {"80", "60", "", "", "0"}, 2},
  };
  auto game = make();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    playTo(*game, c.frame);
    ASSERT_EQ(game->currentFrame(), c.frame);
    EXPECT_EQ(game->soluciones.size(), c.boxes);
    for (unsigned p = 0; p < c.boxes; ++p) EXPECT_EQ(text(*game, p), c.shown[p]) << "box " << p + 1;
    EXPECT_FALSE(box(*game, c.boxes)) << "a box past the series";
    EXPECT_EQ(game->index_cuadros, c.first);
    EXPECT_TRUE(sumaventura::Utils::isMarked(*box(*game, c.first)));
    EXPECT_EQ(game->teclado->target.lock(), game->field(c.first));
  }
}

TEST_F(SeriesGame, TapsBindOnlyBoxesStillToFillAndOnlyFromFrameThree) {
  auto game = make();
  tap(*box(*game, 5));
  EXPECT_EQ(game->index_cuadros, 2u) << "frame 1 takes no taps";
  playTo(*game, 3);
  tap(*box(*game, 0));
  EXPECT_EQ(game->index_cuadros, 2u) << "a given box takes no typing";
  tap(*box(*game, 4));
  EXPECT_EQ(game->index_cuadros, 4u);
  EXPECT_TRUE(sumaventura::Utils::isMarked(*box(*game, 4)));
  EXPECT_FALSE(sumaventura::Utils::isMarked(*box(*game, 2)));
}

TEST_F(SeriesGame, EachBoxIsJudgedAgainstItsOwnPlace) {
  auto game = make();
  playTo(*game, 3);  // 10, 30, 50, 70, 90 with 50, 70, 90 to fill
  tap(*box(*game, 4));
  enter(*game->teclado, "50");  // right for box 3, not for box 5
  EXPECT_EQ(events.back(), Series::kError);
  EXPECT_EQ(text(*game, 4), "50") << "the entry stays";
  enter(*game->teclado, "");
  EXPECT_EQ(events.back(), Series::kError) << "an empty entry is wrong";
  enter(*game->teclado, "90");
  EXPECT_EQ(events.back(), Series::kAcierto);
  // Box 5 is done; the mark goes to the first box still to fill, and box 3
  // still waits for its 50.
  EXPECT_EQ(game->index_cuadros, 2u);
  EXPECT_EQ(game->pendientes, (std::vector<unsigned>{2, 3}));
  EXPECT_FALSE(game->busy()) << "the next box is live while the burst plays";
  tap(*box(*game, 4));
  EXPECT_EQ(game->index_cuadros, 2u) << "a box already right takes no typing";
}

TEST_F(SeriesGame, ASecondOkAfterASeriesLastAnswerCountsNothing) {
  auto game = make();
  playTo(*game, 10);
  enter(*game->teclado, "40");
  events.clear();
  enter(*game->teclado, "20");
  enter(*game->teclado, "20");
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  waitWhileBusy(*game);
  EXPECT_EQ(count(Series::kComplete), 1);
}

TEST_F(SeriesGame, AGameIsThirtyThreeRightAnswersThenComplete) {
  auto game = make();
  for (int guard = 0; guard < 100 && !game->completed(); ++guard) {
    enter(*game->teclado, std::to_string(game->soluciones[game->index_cuadros]));
    waitWhileBusy(*game);
  }
  EXPECT_EQ(count(Series::kAcierto), 33);
  EXPECT_EQ(count(Series::kError), 0);
  EXPECT_EQ(events.back(), Series::kComplete);
  EXPECT_EQ(count(Series::kComplete), 1);
}

}  // namespace
