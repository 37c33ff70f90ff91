// The counting game built directly in a game container: the questions it
// asks, how it judges an entry, and when it ends.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/time/random.h"
#include "games/cuenta.h"
#include "kit/teclado_num.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Cuenta;

namespace {

// Tests here build a fresh game, read its three number fields by name and count the events it
// sends. The parameter string has four fields split by "|": the shuffle flag, numpreg, tipo and
// min-max, so "0|9|suma1y2|3-30" asks nine sums without shuffling, with numbers held to the range
// 3-30.
class CuentaGame : public games_testing::GameFixture {
 protected:
  // The seed fixes the draw, so a test that leaves it at 1 gets the same question on each run.
  std::shared_ptr<Cuenta> make(const std::string& parameters, uint64_t seed = 1) {
    return build<Cuenta>(seed, parameters, "Cuenta con la recta");
  }

  static std::string text(Cuenta& game, int k) {
    return game.getChild<engine::TextField>("txt_sum_" + std::to_string(k))->text();
  }
  // The missing field is blank on screen, and std::stoul throws on an empty string, so its value
  // comes from solu instead.
  static unsigned number(Cuenta& game, int k) {
    return k == game.missing() ? std::stoul(game.solu) : std::stoul(text(game, k));
  }

  // Types the entry into the missing field and presses OK.
  static void enter(Cuenta& game, const std::string& entry) { GameFixture::enter(*game.teclado, entry); }
};

TEST_F(CuentaGame, EachFrameReadsAsATrueStatementAndNEquals3GivesAOneOrTwo) {
  struct Case {
    const char* tipo;
    int aField;  // where the drawn a stands
    // The lambdas below capture nothing, which is what lets them convert to plain function
    // pointers.
    bool (*holds)(unsigned f0, unsigned f1, unsigned f2);
  };
  // The range 3-3 pins the largest number at 3, which leaves only 1 and 2 as parts. In resta2y1
  // the larger number stands in the middle: 1, 3, 2 reads as 3 - 1 = 2.
  const Case cases[] = {
      {"suma1y2", 0, [](unsigned f0, unsigned f1, unsigned f2) { return f0 + f1 == f2 && f2 == 3; }},
      {"resta1y2", 1, [](unsigned f0, unsigned f1, unsigned f2) { return f0 - f1 == f2 && f0 == 3; }},
      {"resta2y1", 0, [](unsigned f0, unsigned f1, unsigned f2) { return f1 - f0 == f2 && f1 == 3; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tipo);
    std::map<unsigned, int> as;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      auto game = make(std::string("1|1|") + c.tipo + "|3-3", seed);
      ASSERT_EQ(game->currentFrameLabel(), c.tipo);
      EXPECT_EQ(game->getChild<engine::TextField>("txt_title")->text(), "Cuenta con la recta");
      EXPECT_TRUE(c.holds(number(*game, 0), number(*game, 1), number(*game, 2)));
      ++as[number(*game, c.aField)];
    }
    // The size is checked before the lookups because operator[] adds a zero entry for a key it
    // does not find.
    EXPECT_EQ(as.size(), 2u);
    EXPECT_GT(as[1], 0);
    EXPECT_GT(as[2], 0);
  }
}

TEST_F(CuentaGame, IsAleaZeroAlwaysAsksTheResultAndOneAsksTheMiddleAboutHalfTheTime) {
  std::map<int, int> missing;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    EXPECT_EQ(make("0|9|resta2y1|3-30", seed)->missing(), 2);
    auto game = make("1|9|resta2y1|3-30", seed);
    ++missing[game->missing()];
    // Only the missing field is emptied and boxed, and the keypad writes there.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(text(*game, k).empty(), k == game->missing());
      EXPECT_EQ(game->getChildByName("recuadro_" + std::to_string(k))->visible, k == game->missing());
    }
    EXPECT_EQ(game->teclado->target.lock(), game->aux);
  }
  // Half of 200 seeds is 100, so 71 to 129 passes for the middle, and each end still needs at
  // least 21.
  EXPECT_GT(missing[0], 20);
  EXPECT_GT(missing[2], 20);
  EXPECT_GT(missing[1], 70);
  EXPECT_LT(missing[1], 130);
}

TEST_F(CuentaGame, EntryIsComparedAsTextAndAWrongOneStays) {
  // 3-9 makes every result a single digit.
  const struct {
    const char* what;
    std::string (*entry)(const std::string& solu);
    bool right;
  } cases[] = {
      {"leading zero", [](const std::string& s) { return "0" + s; }, false},
      {"empty", [](const std::string&) { return std::string(); }, false},
      {"one more", [](const std::string& s) { return std::to_string(std::stoul(s) + 1); }, false},
      {"the number", [](const std::string& s) { return s; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = make("0|9|suma1y2|3-9");
    const std::string entry = c.entry(game->solu);
    enter(*game, entry);
    // Each case expects counts of 0 and 1, so the tally has to start afresh with each game built.
    EXPECT_EQ(count(Cuenta::kAcierto), c.right ? 1 : 0);
    EXPECT_EQ(count(Cuenta::kError), c.right ? 0 : 1);
    EXPECT_EQ(game->total, c.right ? 1u : 0u);
    // Even a right entry is still on screen here, since the next question waits until the burst is
    // over.
    EXPECT_EQ(game->aux->text(), entry);
    EXPECT_TRUE(game->getChildByName("recuadro_2")->visible);
  }
}

TEST_F(CuentaGame, DoubleOkAfterARightAnswerCountsOnceAndAsksTheNextQuestionOnce) {
  auto game = make("0|9|suma1y2|3-30");
  // A copy is needed because solu holds the next answer once the burst ends.
  const std::string first = game->solu;
  enter(*game, first);
  enter(*game, first);
  EXPECT_EQ(count(Cuenta::kAcierto), 1);
  EXPECT_EQ(count(Cuenta::kError), 0);
  EXPECT_TRUE(game->getChildByName("recuadro_2")->visible);  // the box stays under the burst
  waitWhileBusy(*game);
  ASSERT_FALSE(game->busy());
  EXPECT_EQ(game->total, 1u);
  // The second question uses arr[1]; had the double OK moved the game on twice, solu would come
  // from a later entry.
  EXPECT_EQ(game->solu, std::to_string(game->arr[1]));
  EXPECT_EQ(game->aux->text(), "");
  // A leftover second OK on the new, empty question is a wrong answer.
  enter(*game, "");
  EXPECT_EQ(count(Cuenta::kError), 1);
}

TEST_F(CuentaGame, CompleteComesAfterExactlyNumpregRightAnswersWhateverTheWrongOnes) {
  auto game = make("1|3|resta1y2|3-30");
  for (int q = 0; q < 3; ++q) {
    // Checked at the top of each round, after 0, 1 and 2 right answers, so an early end shows.
    EXPECT_EQ(count(Cuenta::kComplete), 0);
    enter(*game, "99");  // never right: every number is below 30
    enter(*game, game->solu);
    waitWhileBusy(*game);
  }
  EXPECT_EQ(count(Cuenta::kAcierto), 3);
  EXPECT_EQ(count(Cuenta::kError), 3);
  EXPECT_EQ(count(Cuenta::kComplete), 1);
  EXPECT_FALSE(game->checkingFocus());
}

TEST_F(CuentaGame, BadParametersSayWhatIsWrongAndPlayWithDefaults) {
  // The capture must be in place before the build, because the warnings are logged while the game
  // reads its parameters.
  testing_support::LogCapture log;
  auto game = make("x|40|multiplica|30-3");
  // One warning per bad field; "x" only means no shuffle.
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "cuenta: field"), 3) << log.text();
  EXPECT_EQ(log.count("field 2 (tipo) \"multiplica\""), 1) << log.text();
  EXPECT_EQ(log.count("field 3 (min-max) \"30-3\""), 1) << log.text();
  EXPECT_EQ(log.count("field 1 (numpreg) 40 is above 28; using 28"), 1) << log.text();
  EXPECT_EQ(game->currentFrameLabel(), "suma1y2");
  EXPECT_EQ(game->minimo, 3u);  // read as 3-30
  EXPECT_EQ(game->maximo, 30u);
  EXPECT_EQ(game->numpreg, 28u);
  EXPECT_EQ(game->missing(), 2);
}

}  // namespace
