// The tens-sum game built directly in a game container: how it judges the
// splits of a picture's total, its phases and boxes, and when it ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/time/random.h"
#include "games/pal_sum.h"
#include "games/picture_item.h"
#include "kit/utils.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::PalSum;

namespace {

// Splits a picture's total into whole tens by tapping boxes and keypad keys: two addends in phase
// 1, three in phase 2, four in phase 3. OK judges all the boxes at once; a right split sends an
// acierto, raises fase and starts an explosion, which has to end before the next boxes can be
// filled. After phase 3 the next picture starts again at phase 1. In the parameters the first
// field turns shuffling on and "-" separates the pictures; "5;dib_11" is five copies worth ten
// each, so this list holds the totals 40 to 90.
const char* const kCatalogue = "1|5;dib_11-7;dib_11-9;dib_11-8;dib_11-6;dib_11-4;dib_11|palillos";

class PalSumGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<PalSum> make(const std::string& parameters = "0|5;dib_11", uint64_t seed = 1) {
    auto game = build<PalSum>(seed, parameters, "Completa en dos, tres y cuatro sumandos");
    steps(1);
    return game;
  }

  static engine::TextFieldPtr field(PalSum& game, int k) {
    // A box that the current phase lacks gives null, such as box 4 in phase 2. The text helper
    // below reads through the result, so it may only be asked for boxes that exist.
    auto box = game.cuadro(k);
    return box ? box->getChild<engine::TextField>("solucion") : nullptr;
  }
  static std::string text(PalSum& game, int k) { return field(game, k)->text(); }

  static void key(PalSum& game, const std::string& name) { tap(*game.teclado->getChildByName(name)); }

  // Box by box as a child does: tap the box, type its digits; then OK.
  static void answer(PalSum& game, const std::vector<std::string>& addends) {
    // Boxes are numbered from 1 and the vector from 0. An empty addend still taps its box but
    // types nothing.
    for (size_t k = 0; k < addends.size(); ++k) {
      tap(*game.cuadro(static_cast<int>(k + 1)));
      for (char d : addends[k]) key(game, std::string("btn_") + d);
    }
    key(game, "btn_ok");
  }
  // p + 1 right addends for phase p: tens of 10 and the rest last.
  static std::vector<std::string> rightSplit(const PalSum& game) {
    // A total of 50 in phase 2 gives 10, 10 and 30. The total must be above ten times the phase,
    // or the rest would be zero or wrap round below it; 40 is just enough for phase 3.
    std::vector<std::string> addends(game.fase, "10");
    addends.push_back(std::to_string(game.solu - 10 * game.fase));
    return addends;
  }
  static bool marked(PalSum& game, int k) { return sumaventura::Utils::isMarked(*game.cuadro(k)); }
};

// A count from the catalogue is laid out copy by copy: one beyond what a
// screen holds must not allocate millions of pictures.
TEST_F(PalSumGame, APictureCountBeyondAScreenIsCappedWithOneWarning) {
  testing_support::LogCapture log;
  // Two pictures, both far too large; the "@" joins two kinds of copy into the second one. The
  // warning is still expected once.
  auto game = make("0|50000000;dib_7-4000000000;dib_11@3;dib_7");
  EXPECT_EQ(game->contenedor->numChildren(), sumaventura::kMostPictures);
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "more than a screen holds"), 1) << log.text();
  const auto second = sumaventura::parsePictureItem("4000000000;dib_11@3;dib_7");
  // The worth comes from the capped count: ten for each dib_11 kept, plus one for each of the
  // three dib_7.
  EXPECT_EQ(sumaventura::pictureWorth(second, false), 10u * sumaventura::kMostPictures + 3);
}

TEST_F(PalSumGame, SplitsOfFiftyAreJudgedByWholeNonZeroTensAndTheirSum) {
  struct Case {
    unsigned fase;
    std::vector<std::string> addends;
    bool right;
  };
  // 25 and 25 add up to 50 but are not tens, and 0 and 50 fail for the zero. 20 and 20 are tens
  // but make 40. In the last row three boxes already make 50, yet the empty fourth makes it wrong.
  const Case cases[] = {
      {1, {"20", "30"}, true},
      {1, {"25", "25"}, false},
      {1, {"0", "50"}, false},
      {1, {"50", ""}, false},
      {1, {"20", "20"}, false},
      {2, {"10", "10", "30"}, true},
      {3, {"10", "10", "10", "20"}, true},
      {3, {"10", "10", "30", ""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.addends[0] + "+" + c.addends[1] + " in phase " + std::to_string(c.fase));
    auto game = make();
    ASSERT_EQ(game->solu, 50u);
    // The phase is reached by playing, not by setting it, and every explosion has to end before
    // the next split is typed.
    while (game->fase < c.fase) {
      answer(*game, rightSplit(*game));
      waitWhileBusy(*game);
    }
    events.clear();
    ASSERT_EQ(game->cuadros()->currentFrame(), static_cast<int>(c.fase));
    answer(*game, c.addends);
    EXPECT_EQ(count(PalSum::kAcierto), c.right ? 1 : 0);
    EXPECT_EQ(count(PalSum::kError), c.right ? 0 : 1);
    // The phase moves on at the submit, not after the explosion, so a right split in phase 3 reads
    // 4 here.
    EXPECT_EQ(game->fase, c.right ? c.fase + 1 : c.fase);
    // Right: the picture bursts away; wrong: it stays and so do the texts.
    EXPECT_EQ(game->contenedor->visible, !c.right);
    if (!c.right) {
      for (size_t k = 0; k < c.addends.size(); ++k) EXPECT_EQ(text(*game, static_cast<int>(k + 1)), c.addends[k]);
    }
  }
}

TEST_F(PalSumGame, SecondSubmitDuringTheExplosionChangesNothing) {
  auto game = make();
  answer(*game, {"20", "30"});
  // Makes sure the explosion is running; otherwise the two extra presses below would prove
  // nothing.
  ASSERT_TRUE(game->busy());
  key(*game, "btn_ok");
  steps(3);
  key(*game, "btn_ok");
  EXPECT_EQ(count(PalSum::kAcierto), 1);
  EXPECT_EQ(count(PalSum::kError), 0);
  // One step up, not two: the extra presses must not count as answers to phase 2, whose boxes
  // appear only after the wait.
  EXPECT_EQ(game->fase, 2u);
  waitWhileBusy(*game);
  EXPECT_TRUE(game->contenedor->visible);
  EXPECT_EQ(game->cuadros()->currentFrame(), 2);
  EXPECT_EQ(count(PalSum::kAcierto), 1);
}

TEST_F(PalSumGame, TappingABoxRetargetsTheKeypadAndMovesTheMark) {
  auto game = make();
  // Box 1 is the target from the start, without a tap.
  EXPECT_TRUE(marked(*game, 1));
  EXPECT_FALSE(marked(*game, 2));
  tap(*game->cuadro(2));
  EXPECT_FALSE(marked(*game, 1));
  EXPECT_TRUE(marked(*game, 2));
  key(*game, "btn_3");
  EXPECT_EQ(text(*game, 1), "");
  EXPECT_EQ(text(*game, 2), "3");
  tap(*game->cuadro(1));
  key(*game, "btn_4");
  // Going back to box 1 must leave the 3 in box 2: switching the target moves the mark, not the
  // digits.
  EXPECT_EQ(text(*game, 1), "4");
  EXPECT_EQ(text(*game, 2), "3");
  EXPECT_TRUE(marked(*game, 1));
  EXPECT_FALSE(marked(*game, 2));
}

TEST_F(PalSumGame, ANewPhaseEmptiesEveryBoxAndTypesIntoTheFirstAgain) {
  auto game = make();
  answer(*game, {"20", "30"});  // the mark ends on box 2
  waitWhileBusy(*game);
  ASSERT_EQ(game->cuadros()->currentFrame(), 2);
  ASSERT_FALSE(game->cuadro(4));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(text(*game, k), "") << k;
    EXPECT_EQ(marked(*game, k), k == 1) << k;
  }
  key(*game, "btn_1");
  EXPECT_EQ(text(*game, 1), "1");
  // Takes the trial digit out again, so that the full answer below starts from an empty box.
  key(*game, "btn_del");
  answer(*game, {"10", "10", "30"});
  waitWhileBusy(*game);
  ASSERT_EQ(game->cuadros()->currentFrame(), 3);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(text(*game, k), "") << k;
}

TEST_F(PalSumGame, EachPictureEarnsThreeAciertosAndCompleteComesAfterTheLast) {
  auto game = make(kCatalogue);
  std::vector<unsigned> totals;
  while (game->total < 6 && count(PalSum::kComplete) == 0) {
    ASSERT_EQ(game->fase, 1u);
    ASSERT_EQ(count(PalSum::kAcierto), static_cast<int>(3 * game->total));
    totals.push_back(game->solu);
    const unsigned picture = game->total;
    for (int phase = 1; phase <= 3; ++phase) {
      EXPECT_EQ(game->cuadros()->currentFrame(), phase);
      answer(*game, rightSplit(*game));
      // Read before the explosion ends: the last acierto must not bring the end with it, which
      // comes only after the wait.
      EXPECT_EQ(count(PalSum::kComplete), 0);
      waitWhileBusy(*game);
    }
    ASSERT_EQ(game->total, picture + 1);
  }
  // Six pictures with three phases each.
  EXPECT_EQ(count(PalSum::kAcierto), 18);
  EXPECT_EQ(count(PalSum::kError), 0);
  EXPECT_EQ(count(PalSum::kComplete), 1);
  // The list is shuffled, so the totals are sorted before they are compared.
  std::sort(totals.begin(), totals.end());
  EXPECT_EQ(totals, (std::vector<unsigned>{40, 50, 60, 70, 80, 90}));
}

TEST_F(PalSumGame, PicturesKeepTheirOrderUnlessShuffled) {
  auto kept = make("0|5;dib_11-7;dib_11-9;dib_11");
  EXPECT_EQ(kept->dibujos_arr, (std::vector<std::string>{"5;dib_11", "7;dib_11", "9;dib_11"}));
  std::set<std::vector<std::string>> orders;
  // Three pictures have six orders, and a shuffle may give back the one written, so twenty seeds
  // only have to show more than one.
  for (uint64_t seed = 1; seed <= 20; ++seed) orders.insert(make("1|5;dib_11-7;dib_11-9;dib_11", seed)->dibujos_arr);
  EXPECT_GT(orders.size(), 1u);
}

TEST_F(PalSumGame, KeyboardFocusHoldsOnlyWhilePhaseOneLastsAndComesBackWithTheNextPicture) {
  auto game = make("0|5;dib_11-4;dib_11");
  steps(1);
  EXPECT_TRUE(game->checkingFocus());
  EXPECT_EQ(engine::input().focus(), game->teclado);
  answer(*game, {"20", "30"});
  steps(1);
  EXPECT_FALSE(game->checkingFocus());
  waitWhileBusy(*game);
  answer(*game, rightSplit(*game));
  waitWhileBusy(*game);
  answer(*game, rightSplit(*game));
  waitWhileBusy(*game);
  ASSERT_EQ(game->solu, 40u);
  // Read again after the change of picture, so the focus is compared with the keypad the game
  // holds now.
  auto second = game->teclado;
  steps(1);
  EXPECT_TRUE(game->checkingFocus());
  EXPECT_EQ(engine::input().focus(), second);
  // Hardware digits reach the box being typed into.
  engine::input().keyDown('2');
  // No box was tapped for this picture, so the digit must land in box 1.
  EXPECT_EQ(text(*game, 1), "2");
}

TEST_F(PalSumGame, AGameRemovedDuringItsExplosionHearsNothingMore) {
  auto game = make();
  answer(*game, {"20", "30"});
  ASSERT_TRUE(game->busy());
  // Watches the game without owning it: once container and test let go, a running explosion must
  // not keep it alive.
  std::weak_ptr<PalSum> weak = game;
  container->removeChildren();
  game.reset();
  steps(120);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(count(PalSum::kAcierto), 1);
}

TEST_F(PalSumGame, AListWithoutPicturesEndsOnTheFirstFrameWithAMessage) {
  testing_support::LogCapture log;
  // Only the shuffle field is given. The game then ends without an answer and never has a keypad,
  // so teclado stays null.
  auto game = make("1");
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "palsum: field 1 (pictures) is missing"), 1) << log.text();
  EXPECT_EQ(count(PalSum::kComplete), 1);
  EXPECT_FALSE(game->teclado);
}

}  // namespace
