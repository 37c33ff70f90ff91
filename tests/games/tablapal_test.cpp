// The stick-counting game built directly in a game container: the question
// lists it builds, the pictures it shows, how it judges a typed number, and
// its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/display/picture.h"
#include "engine/input/input.h"
#include "engine/time/random.h"
#include "games/picture_item.h"
#include "games/tablapal.h"
#include "kit/teclado_num.h"
#include "kit/utils.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Tablapal;

namespace {

// A dash separates questions and a semicolon separates a count from its picture. The count 3
// stands twice, so a reordering has to keep duplicates.
const std::string kTensList =
    "1;dib_11-2;dib_11-3;dib_11-4;dib_11-5;dib_11-6;dib_11-7;dib_11-8;dib_11-9;dib_11-10;dib_11-3;dib_11";

class TablapalGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<Tablapal> make(const std::string& parameters, uint64_t seed = 1) {
    return build<Tablapal>(seed, parameters, "Escribe el total");
  }

  static engine::TextField& solucion(Tablapal& game) {
    return *game.getChild<engine::Container>("cuadro_solucion")->getChild<engine::TextField>("solucion");
  }
  static std::string text(Tablapal& game, const std::string& field) {
    return game.getChild<engine::TextField>(field)->text();
  }
  // Types the entry into the answer box and presses OK.
  static void enter(Tablapal& game, const std::string& entry) { GameFixture::enter(*game.teclado, entry); }
  // The library pictures in the question's picture, by symbol.
  static std::map<std::string, int> pictures(const Tablapal& game) {
    // Walks all descendants, since pictures may sit in a nested container such as dibujo. A symbol
    // that is not shown has no entry, so comparing whole maps also catches an unexpected picture.
    std::map<std::string, int> count;
    game.contenedor->forEachDescendant([&count](const engine::NodePtr& node) {
      if (auto* picture = dynamic_cast<engine::Picture*>(node.get())) ++count[picture->asset().name];
    });
    return count;
  }
  // The first seed from 1 whose draws, as `draws` makes them, satisfy `wanted`.
  template <class Draws, class Wanted>
  static uint64_t seedWhere(Draws draws, Wanted wanted) {
    // Reseeds the shared generator for each try. On return the generator has already moved past
    // the draws, so the caller must hand the seed to make rather than rely on the current state.
    // If nothing fits, the test is marked failed and seed 1 lets it run on.
    for (uint64_t seed = 1; seed < 1'000'000; ++seed) {
      engine::random().seed(seed);
      if (wanted(draws())) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
  }
};

// A dib_11 counts ten, a dib_7 one and a pal_centena a hundred, so the fourth case gives 100 + 20
// + 4 = 124. With mitad the picture stays whole and only the expected answer is halved, dropping
// the remainder: seven sticks expect 3.
TEST_F(TablapalGame, StickPicturesExpectTheirWorthAndHalvesCutToWholes) {
  struct Case {
    const char* parameters;
    unsigned expected;
    std::map<std::string, int> shown;
  };
  const Case cases[] = {
      {"0|3;dib_11@7;dib_7|palillos", 37, {{"dib_11", 3}, {"dib_7", 7}}},
      {"0|3;dib_11|palillos|mitad|1", 15, {{"dib_11", 3}}},
      {"0|10;dib_11|palillos|mitad|1", 50, {{"dib_11", 10}}},
      {"0|1;pal_centena@2;dib_11@4;dib_7|palillos", 124, {{"pal_centena", 1}, {"dib_11", 2}, {"dib_7", 4}}},
      {"0|7;dib_7|palillos|mitad|1", 3, {{"dib_7", 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    auto game = make(c.parameters);
    EXPECT_EQ(game->solu, c.expected);
    EXPECT_EQ(pictures(*game), c.shown);
    EXPECT_DOUBLE_EQ(game->contenedor->scaleX, 0.6);
  }
}

TEST_F(TablapalGame, OnlyTheExactDecimalTextIsRight) {
  struct Case {
    const char* entry;
    bool right;
  };
  // The text is compared, not its value: 037 is refused although it equals 37, and an empty entry
  // counts as an error instead of being ignored.
  const Case cases[] = {{"037", false}, {"", false}, {"3", false}, {"38", false}, {"37", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // Each entry gets a new game, and the counts must start from zero with it: four wrong entries
    // come in turn, yet each expects exactly one kError.
    auto game = make("0|3;dib_11@7;dib_7-2;dib_11|palillos");
    enter(*game, c.entry);
    EXPECT_EQ(count(Tablapal::kAcierto), c.right ? 1 : 0);
    EXPECT_EQ(count(Tablapal::kError), c.right ? 0 : 1);
    EXPECT_EQ(game->total, c.right ? 1u : 0u);
    // A wrong entry stays for the child to correct.
    if (!c.right) {
      EXPECT_EQ(solucion(*game).text(), c.entry);
    }
  }
}

TEST_F(TablapalGame, AGroupBelowTwoRowsOfBundlesDoesNotRunIntoThem) {
  auto game = make("0|9;dib_11@9;dib_7|palillos");
  // Nine bundles (laid first) take two rows; the nine sticks start below them.
  const auto& laid = game->contenedor->children();
  ASSERT_EQ(laid.size(), 18u);
  // Both start at values that a real picture replaces, so the loop ends with the lowest edge of
  // the bundles and the highest edge of the sticks, in the container's own units.
  double bundlesBottom = 0, sticksTop = 1e9;
  for (size_t i = 0; i < laid.size(); ++i) {
    if (i < 9) bundlesBottom = std::max(bundlesBottom, laid[i]->y + laid[i]->height());
    else sticksTop = std::min(sticksTop, laid[i]->y);
  }
  // Confirms that the bundles did wrap to a second row; with one row, the next check would say
  // little about overlap.
  EXPECT_GT(bundlesBottom, 290);
  EXPECT_GE(sticksTop, bundlesBottom);
  // The whole picture stays left of the keypad and above the screen's foot.
  engine::Rect shown = game->contenedor->getBounds(game.get());
  EXPECT_LT(shown.right(), 810);
  EXPECT_LT(shown.bottom(), 768);
}

TEST_F(TablapalGame, RandomSticksAskDifferentNumbersEachDrawnAsHundredsBundlesAndSticks) {
  // Draws 12 of the 90 numbers from 10 to 99. The leading 1 asks for the shuffle; the cases
  // further down begin with 0 and keep the range's order.
  auto game = make("1|12|palRandom|10-99|1");
  ASSERT_EQ(game->dibujos_arr.size(), 12u);
  std::set<unsigned long> asked;
  for (const auto& item : game->dibujos_arr) {
    unsigned long n = sumaventura::pictureWorth(sumaventura::parsePictureItem(item), true);
    EXPECT_GE(n, 10u);
    EXPECT_LE(n, 99u);
    asked.insert(n);
  }
  EXPECT_EQ(asked.size(), 12u);

  // In order, without the shuffle: the n-th item draws n - minimo.
  struct Case {
    const char* parameters;
    size_t index;
    const char* item;
  };
  // Index 30 from 10 is 40, index 27 is 37, index 2 from 5 is 7 and index 5 from 100 is 105. A
  // group with a count of zero is left out: 40 has no sticks, and 105 goes from the hundred
  // straight to the sticks.
  const Case cases[] = {{"0|200|palRandom|10-99", 30, "4;dib_11"},
                        {"0|200|palRandom|10-99", 27, "3;dib_11@7;dib_7"},
                        {"0|200|palRandom|5-12", 2, "7;dib_7"},
                        {"0|200|palRandom|100-120", 5, "1;pal_centena@5;dib_7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    game = make(c.parameters);
    ASSERT_GT(game->dibujos_arr.size(), c.index);
    EXPECT_EQ(game->dibujos_arr[c.index], c.item);
  }
  game = make("0|200|palRandom|40-45");
  EXPECT_EQ(pictures(*game), (std::map<std::string, int>{{"dib_11", 4}}));
  EXPECT_EQ(game->solu, 40u);
}

TEST_F(TablapalGame, DecenasShowsTheDrawnNumberAsTensAndUnitsAndExpectsIt) {
  struct Case {
    unsigned n;
    const char* shown;
  };
  const Case cases[] = {{40, "4D"}, {7, "7U"}, {37, "3D + 7U"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    // The first draw of a "decenas" question is its number.
    uint64_t seed = seedWhere([] { return sumaventura::Utils::rndMinMax(1, 99); },
                              [&c](double n) { return n == c.n; });
    // The seed makes the game's own first draw give c.n, because the search above drew with the
    // same limits, 1 and 99.
    auto game = make("0|10|decenas", seed);
    ASSERT_EQ(game->solu, c.n);
    auto th = game->contenedor->getChild<engine::TextField>("th");
    ASSERT_TRUE(th);
    EXPECT_FALSE(th->visible);
    std::string shown;
    // The hidden th is a text field too, so the loop takes visible fields only.
    for (const auto& child : game->contenedor->children())
      if (auto field = std::dynamic_pointer_cast<engine::TextField>(child); field && field->visible)
        shown = field->text();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(game->contenedor->x, 200);
    EXPECT_EQ(game->contenedor->y, 250);
    enter(*game, std::to_string(c.n));
    EXPECT_EQ(count(Tablapal::kAcierto), 1);
  }
}

TEST_F(TablapalGame, CountingOnTargetsSpanTheirHalfOfTheRange) {
  auto up = make("0|100|palRandom|2-99|1|triangulo|suma");
  // The halves meet at 49, which belongs to both: 49 to 99 is 99 - 49 + 1 = 51 targets for suma,
  // and 2 to 49 is 48 for resta. Asking for 100 gives no more than the half holds.
  ASSERT_EQ(up->dibujos_arr.size(), 51u);
  EXPECT_EQ(up->dibujos_arr.front(), "49");
  EXPECT_EQ(up->dibujos_arr.back(), "99");
  auto down = make("0|100|palRandom|2-99|1|triangulo|resta");
  ASSERT_EQ(down->dibujos_arr.size(), 48u);
  EXPECT_EQ(down->dibujos_arr.front(), "2");
  EXPECT_EQ(down->dibujos_arr.back(), "49");
  EXPECT_EQ(make("1|3|palRandom|2-99|1|triangulo|resta")->dibujos_arr.size(), 3u);
}

TEST_F(TablapalGame, CountingOnShowsTheStartTheStepsAndExpectsTheTarget) {
  struct Case {
    const char* parameters;
    // start is what the generator gives and shownStart what the game uses. They differ in the last
    // case, where the drawn 50 lies above the target 49 and is lowered to it.
    unsigned target, start;  // the start as drawn
    unsigned shownStart;
    const char* sentence;
  };
  const Case cases[] = {
      {"1|1|palRandom|2-99|1|triangulo|resta", 49, 49, 49, "Cuenta hacia abajo empezando en el 49..."},
      {"1|1|palRandom|2-99|1|triangulo|resta", 20, 57, 57, "Cuenta hacia abajo empezando en el 57..."},
      {"1|1|palRandom|2-99|1|triangulo|suma", 80, 23, 23, "Cuenta hacia arriba empezando en el 23..."},
      // Counting up from 50 cannot reach 49: the question counts on from 49
      // by nothing, as counting down from 49 to 49 does.
      {"1|1|palRandom|2-99|1|triangulo|suma", 49, 50, 49, "Cuenta hacia arriba empezando en el 49..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    bool up = std::string(c.parameters).ends_with("suma");
    // The list is shuffled, then the question's start is drawn.
    auto draws = [up] {
      // Copies the game's order of draws: shuffle the whole target list, take its first, then draw
      // the start. The list needs the game's exact length and order, because both shape the
      // shuffled result.
      std::vector<unsigned> targets;
      for (unsigned t = up ? 49 : 2; t <= (up ? 99u : 49u); ++t) targets.push_back(t);
      unsigned first = sumaventura::Utils::randomizeArray(targets).front();
      double start = up ? sumaventura::Utils::rndMinMax(2, 50) : sumaventura::Utils::rndMinMax(49, 99);
      return std::pair{first, static_cast<unsigned>(start)};
    };
    uint64_t seed = seedWhere(draws, [&c](auto d) { return d.first == c.target && d.second == c.start; });
    auto game = make(c.parameters, seed);
    EXPECT_EQ(game->solu, c.target);
    EXPECT_EQ(game->inicio(), c.shownStart);
    EXPECT_EQ(text(*game, "txt_cuenta"), c.sentence);
    EXPECT_EQ(text(*game, "txt_llegas"), "... y llegas al número ");
    // Subtracts the smaller from the larger, as the values are unsigned and 20 - 57 would wrap
    // round; that case gives 37.
    unsigned steps = c.target > c.shownStart ? c.target - c.shownStart : c.shownStart - c.target;
    auto shown = pictures(*game);
    // A triangulo counts for ten steps and a palote for one. Reading a missing key gives 0, so the
    // case without steps passes with neither picture.
    EXPECT_EQ(10 * shown["triangulo"] + shown["palote"], static_cast<int>(steps));
    auto box = game->getChild<engine::Container>("cuadro_solucion");
    EXPECT_EQ(box->x, 40);
    EXPECT_EQ(box->y, 510);
    auto picture = game->contenedor->getChildByName("dibujo");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->x, 20);
    EXPECT_EQ(picture->y, 160);
    EXPECT_LE(picture->getBounds(game.get()).right(), 810);
    enter(*game, std::to_string(c.target));
    EXPECT_EQ(count(Tablapal::kAcierto), 1);
  }
}

TEST_F(TablapalGame, ALongCountingPictureShrinksToStayLeftOfTheKeypad) {
  // Targets from 200: at least 150 steps, far more than two rows hold at 0.6.
  auto game = make("0|1|palRandom|2-400|1|triangulo|suma");
  auto picture = game->contenedor->getChildByName("dibujo");
  ASSERT_TRUE(picture);
  EXPECT_LT(picture->scaleX, 0.6);
  EXPECT_DOUBLE_EQ(picture->scaleX, picture->scaleY);
  // The picture shrinks just enough to end at 790, which is 20 left of the keypad's x of 810.
  EXPECT_NEAR(picture->getBounds(game.get()).right(), 790, 1e-6);
  auto shown = pictures(*game);
  EXPECT_EQ(10 * shown["triangulo"] + shown["palote"], static_cast<int>(game->solu - game->inicio()));
}

TEST_F(TablapalGame, HalvesPutEvenFirstCountsFrontAndOddOnesBackInReverseAfterTheShuffle) {
  const uint64_t seed = 7;
  // Repeats the game's shuffle from the same seed and the same list. Halves are shuffled although
  // the leading field is 0, which leaves the palRandom lists in order.
  engine::random().seed(seed);
  std::vector<std::string> items = sumaventura::splitPictureItems(kTensList);
  std::vector<std::string> shuffled = sumaventura::Utils::randomizeArray(items);
  std::vector<std::string> even, odd;
  // The count of an item's first group decides its half. Shuffled counts 3, 2, 5, 4 would give 2,
  // 4 and then 5, 3, as the odd ones are appended from back to front.
  for (const auto& item : shuffled)
    (sumaventura::parsePictureItem(item).front().count % 2 == 0 ? even : odd).push_back(item);
  std::vector<std::string> expected = even;
  expected.insert(expected.end(), odd.rbegin(), odd.rend());

  auto game = make("0|" + kTensList + "|palillos|mitad|1", seed);
  EXPECT_EQ(game->dibujos_arr, expected);
  EXPECT_NE(shuffled, expected);  // the seed gives a rearrangement that shows
}

TEST_F(TablapalGame, ARightAnswerOpensTheNextQuestionAtOnceWithAFreshKeypad) {
  auto game = make("0|1;dib_11-2;dib_11|palillos");
  // Held until the test ends, so the new keypad cannot get the same address and comparing the two
  // pointers stays meaningful.
  auto first = game->teclado;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->target.lock(), solucion(*game).self());
  EXPECT_EQ(first->max_length, 3u);
  EXPECT_EQ(first->x, 810);
  EXPECT_EQ(first->y, 100);
  enter(*game, "10");
  // No frame has passed: the explosion still plays over the box.
  EXPECT_EQ(game->total, 1u);
  EXPECT_EQ(game->solu, 20u);
  EXPECT_EQ(solucion(*game).text(), "");
  EXPECT_TRUE(game->getChildByName("cuadro_solucion")->visible);
  EXPECT_EQ(pictures(*game), (std::map<std::string, int>{{"dib_11", 2}}));
  ASSERT_TRUE(game->teclado);
  EXPECT_NE(game->teclado, first);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(game->teclado->target.lock(), solucion(*game).self());
  EXPECT_EQ(count(Tablapal::kAcierto), 1);
}

TEST_F(TablapalGame, TheKeypadTakesAtMostThreeDigits) {
  auto game = make("0|3;dib_11@7;dib_7|palillos");
  auto key = game->teclado->getChildByName("btn_4");
  ASSERT_TRUE(key);
  for (int i = 0; i < 5; ++i) key->dispatchEvent(engine::kClick);
  EXPECT_EQ(solucion(*game).text(), "444");
}

TEST_F(TablapalGame, TheKeypadHasTheFocusUntilTheGameLeavesItsContainer) {
  auto game = make("0|3;dib_11@7;dib_7|palillos");
  steps(1);
  EXPECT_EQ(engine::input().focus(), game->teclado);
  // The test's own pointer keeps the game alive after it leaves the container, so its focus check
  // can still be queried.
  container->removeChild(game.get());
  steps(1);
  EXPECT_FALSE(game->checkingFocus());
}

TEST_F(TablapalGame, CompleteOnceAfterTheLastQuestionAndTheKeypadStays) {
  auto game = make("0|2;dib_11-5;dib_7|palillos");
  steps(1);
  enter(*game, "20");
  EXPECT_EQ(count(Tablapal::kComplete), 0);
  EXPECT_TRUE(game->checkingFocus());
  enter(*game, "5");
  EXPECT_EQ(count(Tablapal::kComplete), 1);
  EXPECT_FALSE(game->checkingFocus());
  ASSERT_TRUE(game->teclado);
  EXPECT_EQ(game->teclado->parent(), game.get());
  // Later confirmations are not judged.
  enter(*game, "5");
  steps(60);
  EXPECT_EQ(count(Tablapal::kAcierto), 2);
  EXPECT_EQ(count(Tablapal::kComplete), 1);
}

TEST_F(TablapalGame, AListWithoutPicturesEndsOnTheFirstFrameNotBeforeAnyoneListens) {
  // The list field between the two bars is empty, so there is no question. The end waits for a
  // frame because listeners are attached after the game is built.
  auto game = make("1||palillos");
  EXPECT_TRUE(game->dibujos_arr.empty());
  EXPECT_EQ(count(Tablapal::kComplete), 0);
  steps(1);
  EXPECT_EQ(count(Tablapal::kComplete), 1);
}

TEST_F(TablapalGame, ARangeWrittenHighToLowIsReadLowToHighWithAWarning) {
  testing_support::LogCapture log;
  auto game = make("0|12|palRandom|60-50|1");
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "tablapal: field 3 (min-max) \"60-50\""), 1) << log.text();
  // 50 to 60 is eleven numbers, so the twelve asked for are cut to eleven, from five bundles to
  // six.
  ASSERT_EQ(game->dibujos_arr.size(), 11u);
  EXPECT_EQ(game->dibujos_arr.front(), "5;dib_11");
  EXPECT_EQ(game->dibujos_arr.back(), "6;dib_11");
}

TEST_F(TablapalGame, AHugeRangeStopsAtWhatThreeDigitsCanType) {
  // The upper limit does not fit in 32 bits and must not wrap round. It is lowered to 999, which
  // leaves 990 to 999, ten questions.
  EXPECT_EQ(make("0|5000|palRandom|990-99999999999")->dibujos_arr.size(), 10u);
  EXPECT_EQ(make("0|5000|palRandom|2-99999999999|1|triangulo|suma")->dibujos_arr.back(), "999");
}

TEST_F(TablapalGame, RemovedMidExplosionNothingReachesIt) {
  auto game = make("0|3;dib_11-4;dib_11|palillos");
  enter(*game, "30");
  steps(2);
  // Watches the game without keeping it. Once the container and the test have let go, an effect or
  // frame handler that still owned it would keep it from expiring.
  std::weak_ptr<Tablapal> gone = game;
  container->removeChildren();
  game.reset();
  steps(120);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(count(Tablapal::kAcierto), 1);
}

}  // namespace
