// Eyes and hands built directly in a game container: the numbers of
// children drawn (never twice), the picture or the words and their verb,
// the answer, and the parameters that could never end.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/display/picture.h"
#include "games/multininos.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Multininos;

namespace {

// Plays the game as a child would: a "|"-separated parameter string and a seed fix the questions,
// and the tests then read the fields, the picture and the list of events. The answer helper types
// a value, submits it and waits out the busy time, so after a right answer the next question is
// already up when it returns. The test of a second submit calls enter on its own instead, because
// both entries have to land inside that busy time.
class MultininosGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<Multininos> make(const std::string& parameters, uint64_t seed = 1) {
    return build<Multininos>(seed, parameters, "Contamos ojos y manos");
  }
  // Gives "(none)" for a missing field, so the comparison fails instead of reading through a null
  // pointer, and a missing field is not taken for an empty one.
  static std::string text(const engine::Container& game, const std::string& name) {
    auto field = game.getChild<engine::TextField>(name);
    return field ? field->text() : "(none)";
  }
  static void answer(Multininos& game, int value) {
    enter(*game.teclado, std::to_string(value));
    waitWhileBusy(game);
  }
  // Counts by asset name at any depth, so figures grouped in inner containers count and other
  // pictures do not.
  static int children(const engine::Container& picture) {
    int n = 0;
    picture.forEachDescendant([&n](const engine::NodePtr& node) {
      auto* p = dynamic_cast<const engine::Picture*>(node.get());
      if (p && (p->asset().name == "nina" || p->asset().name == "nino")) ++n;
    });
    return n;
  }
};

TEST_F(MultininosGame, TenQuestionsAskEachNumberOfChildrenOnceWithItsPictureAndVerb) {
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    auto game = make("10|[1:10]|1|ojos", seed);
    EXPECT_EQ(text(*game, "txt_manojos"), "ojos");
    EXPECT_EQ(text(*game, "txt_preg"), "");
    EXPECT_TRUE(game->getChildByName("recta_numerica")->visible);
    std::vector<int> asked;
    for (int q = 0; q < 10; ++q) {
      asked.push_back(game->sum_a);
      EXPECT_EQ(game->solution, 2 * game->sum_a);
      auto picture = game->getChild<engine::Container>("img_0");
      ASSERT_TRUE(picture);
      EXPECT_EQ(children(*picture), game->sum_a);
      EXPECT_LE(picture->width(), 450.5);
      EXPECT_EQ(text(*game, "txt_tienen"), game->sum_a == 1 ? "tiene" : "tienen");
      if (game->sum_a == 1) {
        // One child: "tiene", and 1 is no answer for its 2 eyes.
        answer(*game, 1);
        EXPECT_EQ(events.back(), Multininos::kError);
      }
      // After the wrong 1 the same question must still stand: this submit of 2 has to count for
      // it, or the ten aciertos below would not add up.
      answer(*game, game->solution);
    }
    // Ten questions over ten numbers leave no slack: a single repeat would shrink the set to nine.
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(count(Multininos::kAcierto), 10);
    EXPECT_EQ(count(Multininos::kComplete), 1);
    EXPECT_FALSE(game->checkingFocus());
  }
}

TEST_F(MultininosGame, HandsWriteTheChildrenInWordsWithTheVerbThatAgrees) {
  struct Case {
    int n;
    const char* words;
    // The number word shortens before the noun in 21 and 31, yet noun and verb stay plural; only 1
    // takes "tiene".
    const char* verb;
  } cases[] = {{1, "Un niño", "tiene"},          {7, "Siete niños", "tienen"},
               {21, "Veintiún niños", "tienen"}, {31, "Treinta y un niños", "tienen"},
               {16, "Dieciséis niños", "tienen"}, {10, "Diez niños", "tienen"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(Multininos::children(c.n), c.words);
    // The game shows it for that number.
    const std::string range = "[" + std::to_string(c.n) + ":" + std::to_string(c.n) + "]";
    // Equal ends leave one number to draw: "[21:21]" can only ask 21, with 42 as its answer.
    auto game = make("1|" + range + "|1|manos");
    EXPECT_EQ(text(*game, "txt_preg"), c.words);
    EXPECT_EQ(text(*game, "txt_tienen"), c.verb);
    EXPECT_EQ(text(*game, "txt_manojos"), "manos");
    EXPECT_FALSE(game->getChildByName("img_0"));
    EXPECT_EQ(game->solution, 2 * c.n);
    answer(*game, 2 * c.n);
    EXPECT_EQ(events, (std::vector<std::string>{Multininos::kAcierto, Multininos::kComplete}));
  }
}

TEST_F(MultininosGame, ASecondSubmitInTheBurstIsIgnored) {
  auto game = make("2|[1:9]|0|manos", 3);
  EXPECT_FALSE(game->getChildByName("recta_numerica")->visible);
  const int first = game->sum_a;
  enter(*game->teclado, std::to_string(game->solution));
  // No frame runs between the two submits, so this one must add neither an acierto nor an error.
  enter(*game->teclado, std::to_string(game->solution));
  EXPECT_EQ(events, std::vector<std::string>{Multininos::kAcierto});
  waitWhileBusy(*game);
  // Nine numbers without repeats: the second question cannot show the first number again.
  EXPECT_NE(game->sum_a, first);
  EXPECT_EQ(text(*game->getChild<engine::Container>("marco_num"), "txt_resultado"), "");
}

// More questions than numbers would draw for ever: capped, said once.
TEST_F(MultininosGame, MoreQuestionsThanNumbersAreCappedAndTheGameEnds) {
  // Capturing starts before the game is built, since the warning is checked with no question
  // answered yet.
  testing_support::LogCapture log;
  auto game = make("5|[1:3]|1|ojos");
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1) << log.text();
  EXPECT_EQ(log.count("only 3 numbers"), 1) << log.text();
  // Five questions over 1 to 3 become three, so three right answers must reach the end.
  for (int q = 0; q < 3; ++q) answer(*game, game->solution);
  EXPECT_EQ(count(Multininos::kAcierto), 3);
  EXPECT_EQ(count(Multininos::kComplete), 1);
}

// The first question has no number before it, so it only has to lie within 1 to 10; the later ones
// must copy it. Two of the three are answered, which leaves the game open.
TEST_F(MultininosGame, AnEqualsSignRepeatsTheNumberBefore) {
  auto game = make("3|[=]|1|manos", 4);
  const int first = game->sum_a;
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 10);
  answer(*game, game->solution);
  EXPECT_EQ(game->sum_a, first);
  answer(*game, game->solution);
  EXPECT_EQ(game->sum_a, first);
}

}  // namespace
