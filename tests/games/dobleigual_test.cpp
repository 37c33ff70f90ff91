// The two-ways tens game built directly in a game container: how the four
// boxes are judged, which numbers it asks, and where the keypad writes.

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "games/dobleigual.h"
#include "kit/utils.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Dobleigual;

namespace {

// Field 0 shows the number and boxes 1 to 4 hold two sums, 1 with 2 and 3 with 4. The parameters
// are a first field and then a list of numbers split by ";".
class DobleigualGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<Dobleigual> make(const std::string& parameters, uint64_t seed = 1) {
    return build<Dobleigual>(seed, parameters, "Completa las operaciones");
  }
  // Writes the four boxes ("" leaves one empty), then OK.
  static void fill(Dobleigual& game, const std::array<std::string, 4>& boxes) {
    // The array counts from 0 and the boxes from 1. Setting the text directly skips the keys, so
    // entries such as "" or "00" arrive exactly as given.
    for (int k = 1; k <= 4; ++k) game.solucion(k)->setText(boxes[k - 1]);
    game.teclado->dispatchEvent(sumaventura::kSubmit);
  }
  // Two different sums of tens of the number asked.
  static void fillRight(Dobleigual& game) {
    const unsigned n = game.numero;
    // Above 100, starting at n - 90 keeps the parts at 90 or less: 160 gives 70 + 90 and 80 + 80.
    // Up to 100 it starts at 10: 50 gives 10 + 40 and 20 + 30.
    const unsigned a = n > 100 ? n - 90 : 10;
    fill(game, {std::to_string(a), std::to_string(n - a), std::to_string(a + 10), std::to_string(n - a - 10)});
  }
};

TEST_F(DobleigualGame, FortyTakesOnlyTwoDifferentSumsOfTens) {
  struct Case {
    std::array<std::string, 4> boxes;
    bool right;
    const char* why;
  };
  const Case cases[] = {
      {{"10", "30", "20", "20"}, true, "two different splits"},
      {{"20", "20", "30", "10"}, true, "either split first"},
      {{"10", "30", "30", "10"}, false, "the same tens swapped"},
      {{"20", "20", "20", "20"}, false, "20 + 20 twice"},
      {{"10", "30", "10", "30"}, false, "the same sum twice"},
      {{"15", "25", "10", "30"}, false, "not whole tens"},
      {{"0", "40", "10", "30"}, false, "a part is 0"},
      {{"00", "40", "10", "30"}, false, "a part is 0, typed twice"},
      {{"10", "20", "20", "20"}, false, "the first sum makes 30"},
      {{"", "30", "20", "20"}, false, "an empty box"},
      {{"10", "30", "20", ""}, false, "OK before the last box"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    auto game = make("a|40");
    // The boxes in the table only make sense for 40, so the test stops if another number is asked.
    ASSERT_EQ(game->numero, 40u);
    EXPECT_EQ(game->solucion(0)->text(), "40");
    fill(*game, c.boxes);
    // Comparing the whole list shows that one OK gives one verdict and nothing else.
    EXPECT_EQ(events, std::vector<std::string>{c.right ? "ACIERTO" : "ERROR"});
    EXPECT_EQ(game->busy(), c.right);
    if (!c.right) {
      for (int k = 1; k <= 4; ++k) EXPECT_EQ(game->solucion(k)->text(), c.boxes[k - 1]) << "the entries stay";
    }
  }
}

TEST_F(DobleigualGame, AsksEachNumberOnceThenEnds) {
  auto game = make("a|40;50;60;70;80;90", 7);
  ASSERT_EQ(game->numpreg, 6u);
  // A multiset keeps repeats, so a number asked twice would make the final comparison fail.
  std::multiset<unsigned> asked;
  for (int q = 0; q < 6 && !game->completed(); ++q) {
    asked.insert(game->numero);
    EXPECT_EQ(game->solucion(0)->text(), std::to_string(game->numero));
    fillRight(*game);
    waitWhileBusy(*game);
    // After the sixth answer no new question is set up, so the starting state is checked only
    // before that.
    if (!game->completed()) {
      EXPECT_EQ(game->bound, 1) << "each question starts on the first box";
      EXPECT_EQ(game->solucion(1)->text(), "") << "each question starts empty";
    }
  }
  EXPECT_EQ(asked, (std::multiset<unsigned>{40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(count("ACIERTO"), 6);
  EXPECT_EQ(events.back(), "COMPLETE");
  EXPECT_EQ(count("COMPLETE"), 1);
}

TEST_F(DobleigualGame, NumbersWithoutTwoSumsAreLeftOutWithOneWarning) {
  struct Case {
    const char* parameters;
    std::set<unsigned> asked;
    const char* warning;  // empty: none
  };
  // 30 splits only into 10 + 20 and its swap, 45 is not whole tens, and 170 has only 80 + 90 when
  // parts stop at 90. An empty list falls back to six default numbers, while a trailing ";" is
  // accepted without a warning.
  const Case cases[] = {
      {"a|30;40", {40}, "dobleigual: field 1 (num_array) \"30\" cannot"},
      {"a|45;170;160", {160}, "dobleigual: field 1 (num_array) \"45\", \"170\" cannot"},
      {"a|", {40, 50, 60, 70, 80, 90}, "dobleigual: field 1 (num_array)"},
      {"a|40;50;", {40, 50}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    testing_support::LogCapture log;
    auto game = make(c.parameters);
    EXPECT_EQ(game->numpreg, c.asked.size());
    std::set<unsigned> asked;
    for (const auto& n : game->num_array) asked.insert(static_cast<unsigned>(std::stoul(n)));
    EXPECT_EQ(asked, c.asked);
    if (*c.warning) {
      EXPECT_EQ(log.count(engine::LogLevel::Warning, c.warning), 1) << log.text();
      // The total is checked too, so 45 and 170 must share one line instead of getting one each.
      EXPECT_EQ(log.count(engine::LogLevel::Warning), 1) << log.text();
    } else {
      EXPECT_EQ(log.count(engine::LogLevel::Warning), 0) << log.text();
    }
  }
}

TEST_F(DobleigualGame, ASecondOkDuringTheBurstCountsOnceAndAsksOnce) {
  auto game = make("a|40;50");
  const unsigned first = game->numero;
  fillRight(*game);
  game->teclado->dispatchEvent(sumaventura::kSubmit);
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  waitWhileBusy(*game);
  // With two numbers asked once each, a different number shows that the game moved on.
  EXPECT_NE(game->numero, first);
  EXPECT_EQ(game->total, 1u);
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
}

TEST_F(DobleigualGame, TapsOnTheFourBoxesMoveTheKeypadAndTheMark) {
  auto game = make("a|40");
  EXPECT_EQ(game->bound, 1);
  EXPECT_TRUE(sumaventura::Utils::isMarked(*game->cuadro(1)));
  // The order starts away from box 1, which is already bound, so each tap has to change something,
  // and it ends on box 1 for the checks that follow.
  for (int k : {3, 2, 4, 1}) {
    SCOPED_TRACE(k);
    tap(*game->cuadro(k));
    EXPECT_EQ(game->bound, k);
    EXPECT_EQ(game->teclado->target.lock(), game->solucion(k));
    for (int other = 1; other <= 4; ++other)
      EXPECT_EQ(sumaventura::Utils::isMarked(*game->cuadro(other)), other == k);
  }
  tap(*game->cuadro(0));
  EXPECT_EQ(game->bound, 1) << "the number is given";
  tap(*game->teclado->getChildByName("btn_3"));
  tap(*game->teclado->getChildByName("btn_0"));
  EXPECT_EQ(game->solucion(1)->text(), "30") << "the keys write into the marked box";
}

}  // namespace
