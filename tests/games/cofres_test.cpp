// The money chest game built directly in a game container: the lines a
// number is drawn as, where they stand in the chest, how each kind judges
// the child's number, the empty line of kind "b", and the range it reads.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/display/picture.h"
#include "engine/time/random.h"
#include "games/cofres.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Cofres;
using Lines = std::vector<Cofres::Line>;

namespace {

// Builds chest games from a parameter string, tipo|numpreg|minimo|maximo, and reads back what they
// show. Entries go through the game's keypad, as a child's would.
class CofresGame : public games_testing::GameFixture {
 protected:
  // A game of 99 chests, every one worth `numero`.
  std::shared_ptr<Cofres> chestOf(const std::string& kind, unsigned numero, uint64_t seed = 1) {
    // The last field is how many values the draw spans from the third upward, so 1 leaves a single
    // value: "a|99|47|1" deals 47 each time. With 99 chests the game does not end after a few
    // right answers.
    return build<Cofres>(seed, kind + "|99|" + std::to_string(numero) + "|1",
                         "Completa las operaciones para que los cofres cuadren");
  }
  // The first seed whose chest of `numero` satisfies `wanted`.
  std::shared_ptr<Cofres> chestWhere(const std::string& kind, unsigned numero,
                                     const std::function<bool(const Cofres&)>& wanted) {
    for (uint64_t seed = 1; seed < 2000; ++seed)
      if (auto game = chestOf(kind, numero, seed); wanted(*game)) return game;
    // The failure is recorded, yet a chest is still returned, because callers dereference the
    // result at once.
    ADD_FAILURE() << "no seed draws the chest wanted";
    return chestOf(kind, numero);
  }
  static engine::Container& cofre(Cofres& game) { return *game.getChild<engine::Container>("cofre"); }
  static engine::TextField& solucion(Cofres& game) {
    return *game.getChild<engine::Container>("cuadro_solucion")->getChild<engine::TextField>("solucion");
  }
  static void enter(Cofres& game, const std::string& entry) { GameFixture::enter(*game.teclado, entry); }
  // What the chest shows, line by line.
  static Lines shown(Cofres& game) {
    // Walks txt0, txt1 and so on until a name is missing. A blank number reads as 0, and a number
    // without its letter gets '?', which matches neither 'D' nor 'U'.
    Lines out;
    for (unsigned i = 0; auto number = cofre(game).getChild<engine::TextField>("txt" + std::to_string(i)); ++i) {
      auto letter = cofre(game).getChild<engine::TextField>("txt_letra" + std::to_string(i));
      out.push_back({static_cast<unsigned>(std::stoul(number->text().empty() ? "0" : number->text())),
                     letter ? letter->text().at(0) : '?'});
    }
    return out;
  }
  static std::vector<Lines> draws(unsigned numero, int times) {
    std::vector<Lines> out;
    // Seeded once, before the loop: seeding for each draw would repeat the same form every time.
    engine::random().seed(7);
    for (int i = 0; i < times; ++i) out.push_back(Cofres::llenaCofre(numero));
    return out;
  }
};

// Compares both ways: a drawn form must be in the list, and over 300 draws each listed form must
// turn up. 47, for instance, may come as 1 D, 3 D and 7 U, which is 10 + 30 + 7.
TEST_F(CofresGame, ANumberIsDrawnOnlyAsItsForms) {
  struct Case {
    unsigned numero;
    std::set<Lines> forms;  // every form it may take, each of which comes up
  };
  std::vector<Case> cases = {
      {47, {{{47, 'U'}}, {{1, 'D'}, {37, 'U'}}, {{1, 'D'}, {3, 'D'}, {7, 'U'}}, {{2, 'D'}, {2, 'D'}, {7, 'U'}}}},
      {20, {{{20, 'U'}}, {{1, 'D'}, {10, 'U'}}}},
      {30, {{{30, 'U'}}, {{1, 'D'}, {20, 'U'}}, {{1, 'D'}, {2, 'D'}, {0, 'U'}}}},
  };
  // From 1 to 19 there is a single form, all in units; 20 already has a second one, 1 D and 10 U.
  for (unsigned n = 1; n <= 19; ++n) cases.push_back({n, {{{n, 'U'}}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numero);
    std::set<Lines> seen;
    for (const Lines& lines : draws(c.numero, 300)) {
      EXPECT_TRUE(c.forms.count(lines)) << lines.size() << " lines";
      seen.insert(lines);
    }
    EXPECT_EQ(seen, c.forms);
  }
}

// A D line is worth ten times its count and a U line its count, so 30 drawn as 1 D, 2 D and 0 U
// gives 10 + 20 + 0. The last line's count may pass 9 when there are two lines, as in 1 D and 37
// U, but not when there are three.
TEST_F(CofresGame, EveryNumberIsWorthItselfAndThreeLinesEndInItsUnits) {
  for (unsigned n = 1; n <= 99; ++n) {
    SCOPED_TRACE(n);
    for (const Lines& lines : draws(n, 60)) {
      ASSERT_GE(lines.size(), 1u);
      ASSERT_LE(lines.size(), Cofres::kMaxLines);
      unsigned worth = 0;
      for (const auto& line : lines) worth += line.count * (line.letter == 'D' ? 10 : 1);
      EXPECT_EQ(worth, n);
      EXPECT_EQ(lines.back().letter, 'U');
      if (lines.size() == 3) {
        EXPECT_EQ(lines.back(), (Cofres::Line{n % 10, 'U'}));
      }
    }
  }
  bool threeLines = false;
  for (const Lines& lines : draws(50, 100))
    if (lines.size() == 3) {
      threeLines = true;
      EXPECT_EQ(lines.back(), (Cofres::Line{0, 'U'}));
    }
  EXPECT_TRUE(threeLines) << "50 comes in three lines too";
}

TEST_F(CofresGame, LinesStandInTheChestWithTheirMoneyAndGoWithTheChest) {
  auto game = chestWhere("a", 47, [](const Cofres& g) { return g.lineas.size() == 3; });
  EXPECT_EQ(shown(*game), game->lineas);
  // Carried from line to line: the first number stands at 330, and each later one is expected
  // below the measured bottom of the one before, taken in the chest's coordinates.
  double top = 330;
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i);
    auto number = cofre(*game).getChild<engine::TextField>("txt" + n);
    auto letter = cofre(*game).getChild<engine::TextField>("txt_letra" + n);
    auto money = cofre(*game).getChild<engine::Picture>("dinero" + n);
    ASSERT_TRUE(number && letter && money);
    EXPECT_EQ(number->format().size, 96);
    EXPECT_TRUE(number->format().bold);
    EXPECT_EQ(number->format().align, engine::Align::Left);
    EXPECT_EQ(letter->format(), number->format());
    EXPECT_DOUBLE_EQ(number->x, 60);
    EXPECT_DOUBLE_EQ(letter->x, 170);
    EXPECT_DOUBLE_EQ(number->y, top);
    EXPECT_DOUBLE_EQ(letter->y, top);
    EXPECT_TRUE(number->readOnly);
    const bool tens = game->lineas[i].letter == 'D';
    EXPECT_EQ(money->asset().name, tens ? "euro_10" : "euro_1");
    EXPECT_DOUBLE_EQ(money->x, tens ? 270 : 290);
    EXPECT_DOUBLE_EQ(money->y, tens ? top + 10 : top);
    EXPECT_DOUBLE_EQ(money->scaleX, tens ? 0.75 : 1.8);
    EXPECT_DOUBLE_EQ(money->scaleY, money->scaleX);
    // Each line 30 below the bottom of the number above.
    top = number->getBounds(&cofre(*game)).bottom() + 30;
  }
  EXPECT_EQ(game->texto, cofre(*game).getChild<engine::TextField>("txt0"));
  EXPECT_EQ(game->texto3, cofre(*game).getChild<engine::TextField>("txt2"));

  // The next chest holds one line, and nothing of the three before.
  engine::random().seed(1);
  // Each chest here is worth 47, so typing numero is always right in kind "a". The wait matters,
  // as an entry made during the burst is ignored. Should the game complete first, the assertion
  // below reports it.
  while (!game->completed() && game->lineas.size() != 1) {
    enter(*game, std::to_string(game->numero));
    waitWhileBusy(*game);
  }
  ASSERT_EQ(game->lineas.size(), 1u);
  EXPECT_EQ(shown(*game), game->lineas);
  for (const char* gone : {"txt1", "txt_letra1", "dinero1", "txt2", "txt_letra2", "dinero2"})
    EXPECT_FALSE(cofre(*game).getChildByName(gone)) << gone;
  EXPECT_FALSE(game->texto2);
  EXPECT_TRUE(cofre(*game).getChildByName("cuerpo")) << "the chest's own picture stays";
}

// In kind "a" the keypad writes into the solution box, and there is no marker because no line of
// the chest is blank.
TEST_F(CofresGame, KindAIsRightOnTheTotalAndKeepsAWrongEntry) {
  auto game = chestOf("a", 7);
  EXPECT_EQ(game->teclado->target.lock(), solucion(*game).self());
  EXPECT_FALSE(game->getChildByName("cuadro_marco"));
  for (const char* wrong : {"", "8", "70"}) {
    enter(*game, wrong);
    EXPECT_EQ(events.back(), Cofres::kError) << '"' << wrong << '"';
    EXPECT_EQ(solucion(*game).text(), wrong) << "the entry stays";
  }
  // The entry is judged by its value, so a leading zero does no harm: 07 is 7.
  enter(*game, "07");
  EXPECT_EQ(events.back(), Cofres::kAcierto);
  EXPECT_EQ(game->total, 1u);
  EXPECT_FALSE(game->getChildByName("cuadro_solucion")->visible) << "the burst hides the box";
  waitWhileBusy(*game);
  EXPECT_TRUE(game->getChildByName("cuadro_solucion")->visible);
  EXPECT_EQ(solucion(*game).text(), "") << "the next chest";
}

// In kind "b" the total is given and read-only, and the child types the count missing from one
// line. The count is wanted, not its worth: with 2 D and 5 U showing for 55, the answer is 3,
// since 20 + 30 + 5 makes 55, and 30 is an error.
TEST_F(CofresGame, KindBJudgesTheChestAsTheChildFilledIt) {
  struct Case {
    const char* what;
    unsigned numero;
    Lines lines;
    unsigned empty;        // the empty line, from 1
    double markerDrop;     // the marker below that line's top
    std::vector<std::string> wrong;
    std::string right;
  };
  const Case cases[] = {
      {"55 as 2 D, an empty D line and 5 U", 55, {{2, 'D'}, {3, 'D'}, {5, 'U'}}, 2, 25, {"30", ""}, "3"},
      {"one line", 8, {{8, 'U'}}, 1, 50, {"80", "7", ""}, "8"},
      {"an empty 0 U line", 50, {{1, 'D'}, {4, 'D'}, {0, 'U'}}, 3, -5, {"", "10"}, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = chestWhere("b", c.numero,
                           [&c](const Cofres& g) { return g.lineas == c.lines && g.oculta == c.empty; });
    EXPECT_EQ(solucion(*game).text(), std::to_string(c.numero));
    EXPECT_TRUE(solucion(*game).readOnly);
    auto empty = cofre(*game).getChild<engine::TextField>("txt" + std::to_string(c.empty - 1));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), "");
    EXPECT_FALSE(empty->readOnly);
    EXPECT_EQ(game->teclado->target.lock(), empty);
    auto marker = game->getChildByName("cuadro_marco");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker, game->marco);
    EXPECT_DOUBLE_EQ(marker->x, 125);
    // The drop depends on which line is empty: 50 for the first, 25 for the second and -5 for the
    // third, where the marker stands slightly above the line's top.
    EXPECT_DOUBLE_EQ(marker->y, empty->y + c.markerDrop);
    // A blank entry is wrong even where 0 is the answer, so an empty field must not be read as
    // zero.
    for (const auto& wrong : c.wrong) {
      enter(*game, wrong);
      EXPECT_EQ(events.back(), Cofres::kError) << '"' << wrong << '"';
      EXPECT_EQ(empty->text(), wrong);
    }
    enter(*game, c.right);
    EXPECT_EQ(events.back(), Cofres::kAcierto);
    waitWhileBusy(*game);
    // Counted over the children, because a lookup by name gives one match and would not reveal a
    // marker left from the chest before.
    int markers = 0;
    for (const auto& child : game->children()) markers += child->name == "cuadro_marco";
    EXPECT_EQ(markers, 1) << "the new chest's marker alone";
    EXPECT_EQ(game->getChildByName("cuadro_marco"), game->marco);
  }
}

TEST_F(CofresGame, ASecondSubmitDuringTheBurstCountsNothing) {
  auto game = chestOf("a", 12);
  enter(*game, "12");
  enter(*game, "12");
  EXPECT_EQ(events, std::vector<std::string>{Cofres::kAcierto});
  EXPECT_EQ(game->total, 1u);
  // Looked at again once the burst is over, when a second answer merely put off would show in the
  // total.
  waitWhileBusy(*game);
  EXPECT_EQ(game->total, 1u);
  EXPECT_EQ(solucion(*game).text(), "");
}

TEST_F(CofresGame, NineChestsEachWithANewKeypadThenCompleteOnce) {
  auto game = build<Cofres>(3, "b|9|1|99");
  // Held, so that no keypad takes the place of one gone.
  std::set<sumaventura::TecladoNumPtr> keypads;
  // The guard ends the loop if the game never completes; nine right answers are enough, well under
  // 20.
  for (int guard = 0; guard < 20 && !game->completed(); ++guard) {
    ASSERT_TRUE(game->teclado);
    EXPECT_EQ(game->teclado->parent(), game.get());
    EXPECT_DOUBLE_EQ(game->teclado->x, sumaventura::kKeypadBesideTray.x);
    EXPECT_DOUBLE_EQ(game->teclado->y, sumaventura::kKeypadBesideTray.y);
    EXPECT_EQ(game->teclado->max_length, 2u);
    keypads.insert(game->teclado);
    // The right answer is the blank line's own count, found with oculta shifted down by one.
    GameFixture::enter(*game->teclado, std::to_string(game->lineas[game->oculta - 1].count));
    waitWhileBusy(*game);
  }
  EXPECT_EQ(keypads.size(), 9u);
  EXPECT_EQ(count(Cofres::kAcierto), 9);
  EXPECT_EQ(count(Cofres::kError), 0);
  EXPECT_EQ(count(Cofres::kComplete), 1);
  EXPECT_EQ(events.back(), Cofres::kComplete);
  EXPECT_FALSE(game->checkingFocus());
}

// Fields that are missing, unreadable or out of bounds are replaced or cut, with one warning for
// each. maximo is the number of values drawn from minimo upward, not the highest one: 50 with 99
// would reach 50 + 99 - 1 = 148, so it is cut to 50, which ends at 99.
TEST_F(CofresGame, ParametersAreBoundedAndADrawPastNinetyNineIsCut) {
  struct Case {
    const char* parameters;
    std::string tipo;
    unsigned numpreg, minimo, maximo;
    int warnings;
    const char* said;  // part of the warning, when there is one
  };
  // With "a|x|120|5" three fields are changed: numpreg falls back to 9, minimo is held at 99, and
  // maximo is cut to 1, because only 99 itself is left to draw.
  const Case cases[] = {
      {"a|9|1|99", "a", 9, 1, 99, 0, ""},
      {"b|9|1|99", "b", 9, 1, 99, 0, ""},
      {"a|5|50|99", "a", 5, 50, 50, 1, "cofres: field 3 (maximo) reaches 148"},
      {"a|5|1|1000", "a", 5, 1, 99, 1, "field 3 (maximo)"},
      {"c|9|1|99", "a", 9, 1, 99, 1, "field 0 (tipo)"},
      {"a|x|120|5", "a", 9, 99, 1, 3, "field 1 (numpreg)"},
      {"", "a", 9, 1, 99, 4, "field 3 (maximo) is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    testing_support::LogCapture log;
    auto game = build<Cofres>(1, c.parameters);
    EXPECT_EQ(game->tipo, c.tipo);
    EXPECT_EQ(game->numpreg, c.numpreg);
    EXPECT_EQ(game->minimo, c.minimo);
    EXPECT_EQ(game->maximo, c.maximo);
    // The total is checked as well as the text, so an additional warning about another field fails
    // the case.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), c.warnings) << log.text();
    if (c.warnings) {
      EXPECT_EQ(log.count(engine::LogLevel::Warning, c.said), 1) << log.text();
    }
  }
  // Every chest of the cut draw can be typed on two digits.
  testing_support::LogCapture quiet;
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    auto game = build<Cofres>(seed, "a|5|50|99");
    EXPECT_GE(game->numero, 50u);
    EXPECT_LE(game->numero, 99u);
  }
}

}  // namespace
