// The tens-and-units game built directly in a game container: what each
// kind shows and asks, how the three boxes are judged, and its range.

#include <gtest/gtest.h>

#include <set>

#include "games/sumadyu.h"
#include "kit/utils.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Sumadyu;

namespace {

// Fixture for the tens-and-units game. Boxes are numbered from 1: tens, units, then the whole
// number; bound is the one the keypad writes to.
class SumadyuGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<Sumadyu> make(const std::string& parameters, uint64_t seed = 1) {
    return build<Sumadyu>(seed, parameters, "Decenas y unidades");
  }
  static std::string text(Sumadyu& game, int k) { return game.solucion(k)->text(); }
  // Writes each box as given ("-" leaves it), then OK.
  static void fill(Sumadyu& game, const std::string& b1, const std::string& b2, const std::string& b3) {
    // An empty string does get written and clears the box, unlike "-". Entries count from 0 and
    // boxes from 1, hence k - 1.
    const std::string entries[3] = {b1, b2, b3};
    for (int k = 1; k <= 3; ++k)
      if (entries[k - 1] != "-") game.solucion(k)->setText(entries[k - 1]);
    game.teclado->dispatchEvent(sumaventura::kSubmit);
  }
};

// For 7 the tens are a real 0, shown in kind a and typed as an answer in kind b. Thirty seeds are
// enough to meet both boxes that kind b may ask for.
TEST_F(SumadyuGame, BelowTenKindAShowsNoTensAndKindBMayAskForThem) {
  auto a = make("a|1|7|1");
  EXPECT_EQ(text(*a, 1), "0");
  EXPECT_EQ(text(*a, 2), "7");
  EXPECT_EQ(text(*a, 3), "");
  EXPECT_EQ(a->bound, 3);
  EXPECT_TRUE(sumaventura::Utils::isMarked(*a->cuadro(3)));
  std::set<int> asked;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    auto b = make("b|1|7|1", seed);
    asked.insert(b->bound);
    EXPECT_EQ(text(*b, 3), "7");
    if (b->bound == 1) {
      EXPECT_EQ(text(*b, 2), "7");
      fill(*b, "0", "-", "-");
      EXPECT_EQ(events.back(), Sumadyu::kAcierto) << "the tens of 7 are 0";
    } else {
      EXPECT_EQ(text(*b, 1), "0");
    }
  }
  EXPECT_EQ(asked, (std::set<int>{1, 2}));
}

// Any split with 10 x tens + units = 45 is right: 3 and 15 make 30 + 15. Swapping them fails,
// since 45 and 0 make 450.
TEST_F(SumadyuGame, KindCTakesEverySplitTheBoxesCanHold) {
  struct Case {
    const char *tens, *units;
    bool right;
  };
  const Case cases[] = {{"4", "5", true},   {"3", "15", true}, {"0", "45", true}, {"04", "05", true},
                        {"45", "0", false}, {"", "45", false}, {"4", "", false},  {"5", "4", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tens) + " / " + c.units);
    auto game = make("c|2|45|1");
    ASSERT_EQ(game->currentFrame(), 2);
    EXPECT_EQ(text(*game, 3), "45");
    fill(*game, c.tens, c.units, "-");
    EXPECT_EQ(events, std::vector<std::string>{c.right ? "ACIERTO" : "ERROR"});
    if (!c.right) {
      EXPECT_EQ(text(*game, 1), c.tens) << "the entries stay";
    }
  }
}

// Two boxes are open in kind c, so a tap has to move bound, the keypad's target and the mark
// together. A tap on the given number changes nothing.
TEST_F(SumadyuGame, KindCTapsMoveTheKeypadBetweenTensAndUnits) {
  auto game = make("c|1|45|1");
  EXPECT_EQ(game->bound, 1);
  tap(*game->cuadro(2));
  EXPECT_EQ(game->bound, 2);
  EXPECT_EQ(game->teclado->target.lock(), game->solucion(2));
  EXPECT_FALSE(sumaventura::Utils::isMarked(*game->cuadro(1)));
  tap(*game->cuadro(3));
  EXPECT_EQ(game->bound, 2) << "the number is given";
}

TEST_F(SumadyuGame, ASecondOkDuringTheBurstCountsOnceAndTheGameEndsAfterItsQuestions) {
  auto game = make("a|2|10|20");
  fill(*game, "-", "-", std::to_string(game->numero));
  // Confirms a right answer again during the burst, so a missing lock would give a second ACIERTO.
  fill(*game, "-", "-", std::to_string(game->numero));
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  waitWhileBusy(*game);
  fill(*game, "-", "-", std::to_string(game->numero));
  waitWhileBusy(*game);
  EXPECT_EQ(events, (std::vector<std::string>{"ACIERTO", "ACIERTO", "COMPLETE"}));
}

TEST_F(SumadyuGame, NumbersStopAtNinetyNineWithOneWarning) {
  testing_support::LogCapture log;
  std::set<unsigned> drawn;
  // The set is ordered, so its two ends are the smallest and largest numbers drawn; sixty seeds
  // reach both 90 and 99.
  for (uint64_t seed = 1; seed <= 60; ++seed) drawn.insert(make("a|1|90|50", seed)->numero);
  EXPECT_EQ(*drawn.begin(), 90u);
  EXPECT_EQ(*drawn.rbegin(), 99u);
  // One warning per game built, naming the field.
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "sumadyu: field 3 (maximo)"), 60) << log.text();
}

}  // namespace
