// Mark half, then write it: the two sizes of the game built directly in a
// game container; the marking check, the half read as exact text, the
// numbers and pictures drawn, the tray's scale, and the end.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/display/picture.h"
#include "games/marcamitad.h"
#include "kit/utils.h"
#include "tests/games/game_fixture.h"

using sumaventura::Marcamitad;
using sumaventura::Marcamitad_a;
using sumaventura::Marcamitad_b;
using sumaventura::Utils;

namespace {

// Plays the game's two phases through helpers: mark sets how many copies are marked, tapButton has
// the game check that number, and type enters the half as text on the keypad. The order counts,
// since the keypad shows only once the marking is right. numero is the size of the current set,
// and answerRight takes a set through both phases and waits out the burst, after which the next
// set can be read. make and withFirst pick the sets through the seed.
class MarcamitadGame : public games_testing::GameFixture {
 protected:
  template <class G = Marcamitad_a>
  std::shared_ptr<G> make(uint64_t seed) {
    auto game = build<G>(seed);
    steps(1);
    return game;
  }
  // The first seed whose first set has n copies.
  template <class G = Marcamitad_a>
  std::shared_ptr<G> withFirst(unsigned n) {
    // Each try replaces the game before it and clears the events, so on return both belong to the
    // seed that matched. If none does, the result is null, so callers assert it before use.
    for (uint64_t seed = 1; seed < 500; ++seed) {
      auto game = make<G>(seed);
      if (game->numero == n) return game;
    }
    ADD_FAILURE() << "no seed gives " << n;
    return nullptr;
  }

  static int copies(Marcamitad& game) { return game.contenedor->numChildren(); }
  static void mark(Marcamitad& game, int n) {
    // Every copy is set, not only the first n, so marks left from an earlier call are removed.
    for (int i = 0; i < copies(game); ++i) Utils::marca_img(*game.contenedor->children()[i], i < n);
  }
  // Calls the check directly with the button as its argument, so no pointer event is involved.
  static void tapButton(Marcamitad& game) { game.comprueba(game.getChildByName("btn_1")); }
  static void type(Marcamitad& game, const std::string& text) { enter(*game.teclado, text); }
  void answerRight(Marcamitad& game) {
    mark(game, static_cast<int>(game.numero / 2));
    tapButton(game);
    // numero is still that of the marked set, because the next set comes only after the burst. For
    // a set of 8, four copies are marked and "4" is typed.
    type(game, std::to_string(game.numero / 2));
    waitWhileBusy(game);
  }
  static std::string symbolOf(Marcamitad& game) {
    std::string name;
    // The last Picture met gives the name; a tray without one gives an empty string.
    game.contenedor->forEachDescendant([&name](const engine::NodePtr& n) {
      if (auto* p = dynamic_cast<const engine::Picture*>(n.get())) name = p->asset().name;
    });
    return name;
  }
  static std::string sentence(Marcamitad& game) { return game.getChild<engine::TextField>("txt_mitad")->text(); }
};

TEST_F(MarcamitadGame, OfEightFourMarkedMovesOnThreeAndFiveAreErrors) {
  struct Case {
    int marked;
    bool passes;
  } cases[] = {{3, false}, {5, false}, {0, false}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marked);
    auto game = withFirst(8);
    ASSERT_TRUE(game);
    mark(*game, c.marked);
    tapButton(*game);
    EXPECT_EQ(events, std::vector<std::string>{c.passes ? Marcamitad::kAcierto : Marcamitad::kError});
    EXPECT_EQ(game->fase, c.passes ? 2u : 1u);
    EXPECT_EQ(game->teclado->visible, c.passes);
    EXPECT_EQ(game->getChildByName("btn_1")->visible, !c.passes);
    EXPECT_EQ(game->getChildByName("cuadro_solucion")->visible, c.passes);
    EXPECT_EQ(sentence(*game), c.passes ? "La mitad de 8 es... " : "");
    steps(1);
    // Focus is compared after a frame has run, and only the right number of marks hands it to the
    // keypad.
    EXPECT_EQ(engine::input().focus() == game->teclado, c.passes);
  }
}

TEST_F(MarcamitadGame, ARetapUnmarksAndTheHalfIsExactText) {
  auto game = withFirst(8);
  ASSERT_TRUE(game);
  auto& first = *game->contenedor->children()[0];
  tap(first);
  EXPECT_TRUE(Utils::isMarked(first));
  tap(first);
  EXPECT_FALSE(Utils::isMarked(first));
  mark(*game, 4);
  tapButton(*game);
  // Drops the ACIERTO earned by the marking, so the counts below cover the typed half alone.
  events.clear();
  // The half is 4, yet "04" is refused because the text itself must match, not its value. The
  // empty entry is an error too, which makes four.
  for (const char* wrong : {"04", "8", "5", ""}) type(*game, wrong);
  EXPECT_EQ(count(Marcamitad::kError), 4);
  EXPECT_EQ(game->fase, 2u);
  EXPECT_EQ(game->total, 0u);
  type(*game, "4");
  EXPECT_EQ(events.back(), Marcamitad::kAcierto);
  EXPECT_EQ(game->total, 1u);
  EXPECT_TRUE(game->busy()) << "locked while the burst plays";
  type(*game, "4");
  EXPECT_EQ(count(Marcamitad::kAcierto), 1);
  waitWhileBusy(*game);
  EXPECT_EQ(game->fase, 1u);
  EXPECT_TRUE(game->getChildByName("cuadro_solucion") && !game->getChildByName("cuadro_solucion")->visible);
  EXPECT_EQ(sentence(*game), "");
}

TEST_F(MarcamitadGame, SetsAreEvenWithinTheirSizeAndNeverShowTheStick) {
  struct Case {
    bool large;
    unsigned lo, hi;
  } cases[] = {{false, 2, 10}, {true, 8, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.large ? "b" : "a");
    std::set<unsigned> seen;
    std::set<std::string> pictures;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      // Both branches are converted to the base pointer because the conditional needs one common
      // type.
      std::shared_ptr<Marcamitad> game = c.large ? std::shared_ptr<Marcamitad>(make<Marcamitad_b>(seed))
                                                 : std::shared_ptr<Marcamitad>(make<Marcamitad_a>(seed));
      EXPECT_EQ(game->dibujos_arr.size(), 10u);
      for (int q = 0; q < 5; ++q) {
        EXPECT_EQ(game->numero % 2, 0u);
        EXPECT_EQ(copies(*game), static_cast<int>(game->numero));
        seen.insert(game->numero);
        pictures.insert(symbolOf(*game));
        answerRight(*game);
      }
      // Five sets give two ACIERTO each, one for the marking and one for the typed half.
      EXPECT_EQ(count(Marcamitad::kAcierto), 10);
      EXPECT_EQ(count(Marcamitad::kComplete), 1);
      EXPECT_FALSE(game->getChildByName("btn_1")->visible);
    }
    // The set is ordered, so its first and last elements are the smallest and largest sizes met.
    // Both limits must turn up somewhere in the 200 sets played, and nothing may lie beyond them.
    EXPECT_EQ(*seen.begin(), c.lo);
    EXPECT_EQ(*seen.rbegin(), c.hi);
    EXPECT_EQ(pictures.count("dib_7"), 0u);
    EXPECT_GE(pictures.size(), 8u);
  }
}

TEST_F(MarcamitadGame, ALargeSetIsShrunkTo300HighAndTheNextStartsAtFullSize) {
  auto game = withFirst<Marcamitad_b>(24);
  ASSERT_TRUE(game);
  EXPECT_NEAR(game->contenedor->height(), 300, 0.5);
  EXPECT_LT(game->contenedor->scaleX, 1);
  for (int q = 1; q < 5; ++q) {
    answerRight(*game);
    if (game->completed()) break;
    // Dividing by the scale gives back the unscaled height: a tray 300 high at scale 0.75 is 400
    // at full size, and 300 / 400 is 0.75 again. One of 200 must stand at 1, so a scale carried
    // over from the set before would show.
    const double full = game->contenedor->height() / game->contenedor->scaleY;
    EXPECT_LE(game->contenedor->height(), 300.5);
    EXPECT_DOUBLE_EQ(game->contenedor->scaleX, full > 300 ? 300 / full : 1.0);
  }
}

TEST_F(MarcamitadGame, RemovedMidBurstNothingReachesIt) {
  auto game = make(9);
  mark(*game, static_cast<int>(game->numero / 2));
  tapButton(*game);
  type(*game, std::to_string(game->numero / 2));
  ASSERT_TRUE(game->busy());
  container->removeChildren();
  // With the test's own reference gone as well, the frames that follow would expose a burst
  // callback that still reported to the fixture.
  game.reset();
  steps(60);
  EXPECT_EQ(count(Marcamitad::kComplete), 0);
}

}  // namespace
