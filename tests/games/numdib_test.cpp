// Mark ten, then count them all: the marking check, the total typed, the
// number of copies, and the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/display/picture.h"
#include "engine/input/input.h"
#include "engine/time/random.h"
#include "games/numdib.h"
#include "kit/utils.h"
#include "tests/games/game_fixture.h"

using sumaventura::Numdib;
using sumaventura::Utils;

namespace {

// Walks each question through its two phases: mark ten of the copies and press the button, then
// type how many copies there are in all. The helpers call the game directly, setting the marks,
// handing the button to comprueba and sending the submit event from the keypad. answerRight does
// this in order and needs no wait: the next question's copies can be counted as soon as it
// returns. A test that wants a certain kind of question answers rightly until one comes up.
class NumdibGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<Numdib> make(uint64_t seed) {
    auto game = build<Numdib>(seed);
    steps(1);
    return game;
  }

  static int copies(Numdib& game) { return game.contenedor->numChildren(); }
  // Sets every copy, not only the first n, so older marks beyond n are cleared and 0 unmarks all.
  // It cannot mark more than there are: with ten copies, 11 would mark ten.
  static void mark(Numdib& game, int n) {
    for (int i = 0; i < copies(game); ++i) Utils::marca_img(*game.contenedor->children()[i], i < n);
  }
  static void tapButton(Numdib& game) { game.comprueba(game.getChildByName("btn_1")); }
  // Replaces the whole text of the field the keypad writes to, so entries such as "014" or an
  // empty one can be tried. The keypad must have a live target, as the locked pointer is used
  // unchecked.
  static void type(Numdib& game, const std::string& text) {
    game.teclado->target.lock()->setText(text);
    game.teclado->dispatchEvent(sumaventura::kSubmit);
  }
  static void answerRight(Numdib& game) {
    mark(game, 10);
    tapButton(game);
    type(game, std::to_string(copies(game)));
  }
  // The library picture that the copies show.
  static std::string symbolOf(Numdib& game) {
    // Each picture found overwrites the name, so the last one visited is returned, or an empty
    // string if there is none.
    std::string name;
    game.contenedor->forEachDescendant([&name](const engine::NodePtr& n) {
      if (auto* p = dynamic_cast<const engine::Picture*>(n.get())) name = p->asset().name;
    });
    return name;
  }
};

TEST_F(NumdibGame, OnlyExactlyTenMarkedPassesToTypingAndWithoutAnAcierto) {
  struct Case {
    int marked;
    bool passes;
  } cases[] = {{9, false}, {11, false}, {0, false}, {10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marked);
    auto game = make(7);
    // A question with room for eleven marks.
    while (copies(*game) < 11 && game->total < 9) answerRight(*game);
    // The loop above stops before the tenth answer would end the game, so bad luck with the seed
    // fails here instead of looping on.
    ASSERT_GE(copies(*game), 11);
    // Drops the aciertos of the questions skipped to get here, since the event list is compared
    // whole.
    events.clear();
    mark(*game, c.marked);
    tapButton(*game);
    EXPECT_EQ(events, c.passes ? std::vector<std::string>{} : std::vector<std::string>{Numdib::kError});
    EXPECT_EQ(game->fase, c.passes ? 2u : 1u);
    EXPECT_EQ(game->teclado->visible, c.passes);
    EXPECT_EQ(game->getChildByName("btn_1")->visible, !c.passes);
    EXPECT_EQ(game->getChildByName("cuadro_solucion")->visible, c.passes);
    EXPECT_EQ(game->getChildByName("txt_fase_2")->visible, c.passes);
    // Focus is compared a frame after the tap, and in both directions: a wrong count must not hand
    // it to the keypad.
    steps(1);
    EXPECT_EQ(engine::input().focus() == game->teclado, c.passes);
  }
}

TEST_F(NumdibGame, TheTotalIsEveryCopyNotTheMarkedTen) {
  auto game = make(2);
  // A question with exactly ten copies is passed over, because there the "10" tried below would be
  // the right total.
  for (int guard = 0; guard < 9 && copies(*game) == 10; ++guard) answerRight(*game);
  const int n = copies(*game);
  ASSERT_GT(n, 10);
  mark(*game, 10);
  tapButton(*game);
  events.clear();
  const unsigned before = game->total;
  // With 14 copies these are "10", "014", "15" and an empty text. The leading zero makes "014"
  // wrong, although its value is right.
  for (const std::string& wrong : {std::string("10"), "0" + std::to_string(n), std::to_string(n + 1), std::string()})
    type(*game, wrong);
  EXPECT_EQ(count(Numdib::kError), 4);
  EXPECT_EQ(game->total, before);
  EXPECT_EQ(game->fase, 2u);
  type(*game, std::to_string(n));
  EXPECT_EQ(events.back(), Numdib::kAcierto);
  EXPECT_EQ(game->total, before + 1);
  EXPECT_EQ(game->fase, 1u);
  EXPECT_TRUE(game->getChildByName("cuadro_solucion") && !game->getChildByName("cuadro_solucion")->visible);
}

TEST_F(NumdibGame, CountsLieFrom10To20AndEachGameShowsTheTenPicturesOnce) {
  std::map<int, int> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    auto game = make(seed);
    std::set<std::string> pictures;
    for (int q = 0; q < 10; ++q) {
      // Count and picture are read before answering, because the answer replaces the question.
      ++seen[copies(*game)];
      pictures.insert(symbolOf(*game));
      answerRight(*game);
    }
    EXPECT_EQ(pictures.size(), 10u) << "seed " << seed;
    EXPECT_TRUE(pictures.count("dib_1") && pictures.count("dib_10") && pictures.count("dib_7"));
  }
  // The map is sorted by count, so its first and last keys are the extremes; eleven keys from 10
  // to 20 then leave no gap.
  EXPECT_EQ(seen.begin()->first, 10);
  EXPECT_EQ(seen.rbegin()->first, 20);
  EXPECT_EQ(seen.size(), 11u);
  // Ten comes up directly about one time in five, on top of its share.
  EXPECT_GT(seen[10], seen[15]);
}

TEST_F(NumdibGame, UnmarkingWhileTypingChangesNothing) {
  auto game = make(4);
  mark(*game, 10);
  tapButton(*game);
  // The marks are judged when the button is pressed. Clearing them in phase 2 neither undoes that
  // nor changes the total to type.
  mark(*game, 0);
  type(*game, std::to_string(copies(*game)));
  EXPECT_EQ(events, std::vector<std::string>{Numdib::kAcierto});
}

TEST_F(NumdibGame, TenRightQuestionsCompleteOnce) {
  auto game = make(9);
  for (int q = 0; q < 10; ++q) {
    // Checked before every answer, so the end may come only with the tenth.
    EXPECT_EQ(count(Numdib::kComplete), 0);
    answerRight(*game);
    steps(2);
  }
  EXPECT_EQ(count(Numdib::kAcierto), 10);
  EXPECT_EQ(count(Numdib::kComplete), 1);
  EXPECT_FALSE(game->getChildByName("btn_1")->visible);
  // Removed mid-burst, as the runner does: nothing reaches it afterwards.
  container->removeChildren();
  // The container has let go already; dropping this last reference of the test's lets the sixty
  // frames show whether anything still fires.
  game.reset();
  steps(60);
  EXPECT_EQ(count(Numdib::kComplete), 1);
}

}  // namespace
