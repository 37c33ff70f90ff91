// The operation game built directly in a game container: the operands it
// draws, the position it asks, how it lays out pictures, how it reads an
// entry, and when it ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/display/picture.h"
#include "engine/input/input.h"
#include "engine/time/random.h"
#include "games/suma.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Suma;

namespace {

// Fixture for the operation game. The loops compare the whole event list after building a new game
// for each seed, so they rely on build starting that list empty.
class SumaGame : public games_testing::GameFixture {
 protected:
  // The same seed and parameters repeat the same draws, so a failing seed named by SCOPED_TRACE
  // can be rebuilt alone.
  std::shared_ptr<Suma> make(const std::string& parameters, uint64_t seed = 1) {
    return build<Suma>(seed, parameters, "Empezamos a sumar");
  }

  // The keypad holds its target weakly, so this is null once the field is gone.
  static engine::TextFieldPtr typed(Suma& game) { return game.teclado->target.lock(); }
  // Names the base class because this overload hides the inherited enter; it picks the game's own
  // keypad.
  static void enter(Suma& game, const std::string& entry) { GameFixture::enter(*game.teclado, entry); }
  static engine::NodePtr child(Suma& game, const std::string& name) { return game.getChildByName(name); }
  // The library pictures a number picture is made of, in order.
  static std::vector<std::string> pieces(const engine::Node& picture) {
    // A node that is not a container gives an empty list, which then fails the comparison instead
    // of crashing.
    std::vector<std::string> out;
    auto* c = dynamic_cast<const engine::Container*>(&picture);
    if (!c) return out;
    // Walks all levels, so pictures nested in groups are found too.
    c->forEachDescendant([&out](const engine::NodePtr& n) {
      if (auto* p = dynamic_cast<const engine::Picture*>(n.get())) out.push_back(p->asset().name);
    });
    return out;
  }
};

// Runs many seeds because the limits concern the draw: one lucky pair would prove nothing. Both
// operands have to keep their range while the pair also meets the maximum or the sign.
TEST_F(SumaGame, OperandSpecsKeepTheirRangesSignsAndMaximum) {
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    auto doubles = make("5|[1:9]|[=]|001|0", seed);
    EXPECT_EQ(doubles->sum_a, doubles->sum_b);
    EXPECT_GE(doubles->sum_a, 1);
    EXPECT_LE(doubles->sum_a, 9);
    EXPECT_EQ(doubles->solution, 2 * doubles->sum_a);

    // The factor applies after the draw: 1 to 8 becomes 10 to 80 in whole tens. The maximum of 90
    // then bounds the sum, so 80 may only go with 10.
    auto tens = make("15|[1:8]x10|[1:8]x10|ii1|0|90|v", seed);
    EXPECT_EQ(tens->currentFrameLabel(), "vertical");
    for (int v : {tens->sum_a, tens->sum_b}) {
      EXPECT_EQ(v % 10, 0);
      EXPECT_GE(v, 10);
      EXPECT_LE(v, 80);
    }
    EXPECT_LE(tens->sum_a + tens->sum_b, 90);
    // One picture stands for ten, so an operand of 30 is three copies of dib_11.
    EXPECT_EQ(pieces(*child(*tens, "img_0")), std::vector<std::string>(tens->sum_a / 10, "dib_11"));
    EXPECT_EQ(pieces(*child(*tens, "img_1")), std::vector<std::string>(tens->sum_b / 10, "dib_11"));

    auto minus = make("8|[15:99]|-[3:70]|001|0", seed);
    EXPECT_EQ(minus->signo, "-");
    // The minus is taken off the field and kept in signo, leaving a plain range behind.
    EXPECT_EQ(minus->game_parameters[2], "[3:70]");
    EXPECT_EQ(minus->getChild<engine::TextField>("txt_signo")->text(), "-");
    // The ranges overlap, so 15 - 70 could be drawn; such a pair must not be asked.
    EXPECT_GE(minus->solution, 0);
    EXPECT_EQ(minus->solution, minus->sum_a - minus->sum_b);

    // 90 leaves no second operand under 99: the whole pair is drawn again
    // (half the seeds draw 90 first).
    auto edge = make("5|[89:90]|[10:10]|001|0|99", seed);
    // 89 + 10 is exactly 99 and allowed, while 90 + 10 is 100. With b fixed at 10, redrawing b
    // alone would never end.
    EXPECT_EQ(edge->sum_a, 89);
    EXPECT_EQ(edge->sum_b, 10);
  }
  // A difference of 0 is a valid question, not a redraw.
  auto zero = make("1|[5:5]|-[5:5]|001|0");
  EXPECT_EQ(zero->sum_b, 5);
  EXPECT_EQ(zero->solution, 0);
}

// With [na] the first operand counts as 0 and its parts stay out of sight. The last field, 5, is
// added to the answer, so a hand of 3 asks for 8.
TEST_F(SumaGame, HiddenFirstOperandShowsOnlyTheRightHandAndAddsTheValue) {
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    auto game = make("8|[na]|[0:4]|ii1|0|99|h|m|5", seed);
    EXPECT_EQ(game->sum_a, 0);
    ASSERT_GE(game->sum_b, 0);
    ASSERT_LE(game->sum_b, 4);
    for (const char* hidden : {"txt_signo", "txt_igual", "txt_sum_0", "img_0"}) {
      auto node = child(*game, hidden);
      // A node that was never made counts as hidden as well.
      EXPECT_TRUE(!node || !node->visible) << hidden;
    }
    ASSERT_TRUE(child(*game, "img_1"));
    EXPECT_TRUE(child(*game, "img_1")->reallyVisible());
    EXPECT_EQ(pieces(*child(*game, "img_1")), std::vector<std::string>{"mano_d_" + std::to_string(game->sum_b)});
    enter(*game, std::to_string(game->sum_b + 5));
    EXPECT_EQ(events, std::vector<std::string>{Suma::kAcierto});
  }
}

// In the row layout a picture is centred on its number; in the column layout the two share a left
// edge and the signs move to the right of the pictures.
TEST_F(SumaGame, PicturesStandWhereEachLayoutPutsThemAndTheColumnSignsFollow) {
  auto line = make("10|[0:4]|[0:4]|ii1|0|99|h|m|10", 3);
  for (int p : {0, 1}) {
    auto field = line->getChild<engine::TextField>("txt_sum_" + std::to_string(p));
    auto picture = child(*line, "img_" + std::to_string(p));
    ASSERT_TRUE(picture);
    // Halving the widths can leave rounding error, hence the small tolerance.
    EXPECT_NEAR(picture->x + picture->width() / 2, field->x + field->width() / 2, 1e-9);
    EXPECT_EQ(pieces(*picture).at(0).substr(0, 6), p == 0 ? "mano_i" : "mano_d");
  }
  // The value in the last field is added to both operands: 3 and 2 would ask for 15.
  EXPECT_EQ(line->solution, line->sum_a + line->sum_b + 10);

  auto column = make("6|[1:90]|[1:90]|ii1|0|99|v", 5);
  auto a = child(*column, "img_0"), b = child(*column, "img_1");
  ASSERT_TRUE(a && b);
  EXPECT_DOUBLE_EQ(a->x, column->getChildByName("txt_sum_0")->x);
  // Each sign follows the width of its own picture, 15 past its right edge, so a wider picture
  // pushes it further out.
  EXPECT_DOUBLE_EQ(column->getChildByName("txt_signo")->x, a->x + a->width() + 15);
  EXPECT_DOUBLE_EQ(column->getChildByName("txt_igual")->x, b->x + b->width() + 15);
}

// Finds the asked position from the box alone, then checks that the solution and the emptied field
// agree with it. Positions 0 and 1 are the operands and 2 is the sum.
TEST_F(SumaGame, AskedPositionFollowsTheCodeAndTheBoxTakesItsPlace) {
  struct Case {
    const char* code;
    // Position to its expected share of the draws; a position left out must never be asked.
    std::map<int, double> shares;
  };
  const Case cases[] = {
      {"001", {{2, 1.0}}}, {"ii1", {{2, 1.0}}}, {"010", {{1, 1.0}}}, {"111", {{0, 0.25}, {1, 0.5}, {2, 0.25}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    std::map<int, int> asked;
    // With 400 draws the tolerance of 0.07 allows 28 either way, enough to tell a quarter from a
    // half.
    const int draws = 400;
    for (uint64_t seed = 1; seed <= draws; ++seed) {
      auto game = make(std::string("5|[10:45]|[10:45]|") + c.code + "|0|99", seed);
      auto box = child(*game, "marco_num");
      // Stays -1 if the box stands at none of the three fields.
      int k = -1;
      for (int p = 0; p < 3; ++p) {
        auto field = child(*game, "txt_sum_" + std::to_string(p));
        // The box frames its field from 15 to the left and 10 above.
        if (box->x == field->x - 15 && box->y == field->y - 10) k = p;
      }
      ASSERT_NE(k, -1);
      const int values[3] = {game->sum_a, game->sum_b, game->sum_a + game->sum_b};
      EXPECT_EQ(game->solution, values[k]);
      EXPECT_EQ(game->getChild<engine::TextField>("txt_sum_" + std::to_string(k))->text(), "");
      ++asked[k];
    }
    // The loop below looks up the expected positions alone, so an unexpected one has to be caught
    // here.
    ASSERT_EQ(asked.size(), c.shares.size());
    for (auto [k, share] : c.shares) EXPECT_NEAR(double(asked[k]) / draws, share, 0.07) << "position " << k;
  }
}

// Leading zeros do not matter, so "07" is 7, but "70" is a different number and an empty entry is
// wrong.
TEST_F(SumaGame, EntryIsReadAsTheIntegerItStartsWith) {
  struct Case {
    const char* parameters;
    const char* entry;
    bool right;
  };
  const Case cases[] = {{"1|[7:7]|[0:0]|001|0", "07", true},
                        {"1|[5:5]|[0:0]|001|0", "05", true},
                        {"1|[5:5]|[0:0]|001|0", "5", true},
                        {"1|[5:5]|[0:0]|001|0", "", false},
                        {"1|[7:7]|[0:0]|001|0", "70", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.parameters) + " entry \"" + c.entry + "\"");
    auto game = make(c.parameters);
    enter(*game, c.entry);
    EXPECT_EQ(events, std::vector<std::string>{c.right ? Suma::kAcierto : Suma::kError});
    // A right entry starts the burst and makes the game busy; a wrong one leaves it ready for
    // another try.
    EXPECT_EQ(game->busy(), c.right);
    // A wrong entry stays for the child to delete.
    if (!c.right) {
      EXPECT_EQ(typed(*game)->text(), c.entry);
    }
  }
}

// While the burst plays, the question has been answered but q_index has not moved yet.
// Confirmations in that gap must neither count twice nor be judged against the next question.
TEST_F(SumaGame, SecondConfirmationDuringTheBurstIsIgnored) {
  auto game = make("3|[1:9]|[1:9]|001|1");
  enter(*game, std::to_string(game->solution));
  EXPECT_TRUE(child(*game, "marco_num")->visible);  // shown again at once
  game->teclado->dispatchEvent(sumaventura::kSubmit);
  // An empty entry would be judged wrong, so a lock that failed would show up as an extra error.
  enter(*game, "");
  EXPECT_EQ(events, std::vector<std::string>{Suma::kAcierto});
  EXPECT_EQ(game->q_index, 1u);
  // The move to question 2 and the emptying of the field come with the end of the burst.
  waitWhileBusy(*game);
  EXPECT_FALSE(game->busy());
  EXPECT_EQ(game->q_index, 2u);
  EXPECT_EQ(typed(*game)->text(), "");
}

// Questions 5, 10 and 15 get two wrong confirmations each, which makes 6 errors beside the 15
// right answers. Errors must not use up questions.
TEST_F(SumaGame, FifteenRightAnswersComeBeforeCompleteAndEachWrongConfirmationCounts) {
  auto game = make("15|[1:9]|[1:9]|001|1");
  int wrongs = 0;
  for (unsigned q = 1; q <= 15; ++q) {
    ASSERT_EQ(game->q_index, q);
    if (q % 5 == 0) {
      enter(*game, std::to_string(game->solution + 1));
      game->teclado->dispatchEvent(sumaventura::kSubmit);  // the same entry, judged again
      wrongs += 2;
    }
    enter(*game, std::to_string(game->solution));
    // Without this wait the next entry would fall into the burst and be ignored.
    waitWhileBusy(*game);
  }
  EXPECT_EQ(count(Suma::kAcierto), 15);
  EXPECT_EQ(count(Suma::kError), wrongs);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), Suma::kComplete);
  EXPECT_EQ(count(Suma::kComplete), 1);
}

TEST_F(SumaGame, KeypadTakesHardwareKeysOnlyUntilTheEnd) {
  auto game = make("1|[2:2]|[2:2]|001|0");
  steps(1);  // the focus check hands the keypad the keyboard
  engine::input().keyDown('4');
  EXPECT_EQ(typed(*game)->text(), "4");
  engine::input().keyDown(engine::kKeyEnter);
  waitWhileBusy(*game);
  ASSERT_EQ(events.back(), Suma::kComplete);
  EXPECT_FALSE(game->checkingFocus());
  // Hands the keypad the focus on purpose, so that the ignored keys below prove the keypad itself
  // is closed, not merely out of focus.
  engine::input().setFocus(game->teclado);
  engine::input().keyDown('7');
  engine::input().keyDown(engine::kKeyEnter);
  // No further question follows, so the last answer is still there; an accepted 7 would have
  // changed it.
  EXPECT_EQ(typed(*game)->text(), "4");
  EXPECT_EQ(count(Suma::kError), 0);
}

TEST_F(SumaGame, NumberLineShowsUnlessFieldFourIsZero) {
  EXPECT_TRUE(child(*make("15|[1:9]|[1:9]|001|1"), "recta_numerica")->visible);
  EXPECT_FALSE(child(*make("9|[1:5]|[1:5]|001|0"), "recta_numerica")->visible);
}

// A field that cannot be read is replaced by a default and logged, and the game stays playable.
TEST_F(SumaGame, BrokenParametersFallBackToAskableDefaults) {
  testing_support::LogCapture log;
  auto game = make("x|bad|[1:3]|000");
  EXPECT_EQ(game->max_questions, 1u);
  EXPECT_EQ(game->sum_a, 0);
  // With a at 0, b and the sum are equal.
  EXPECT_EQ(game->solution, game->sum_b);
  // One warning for each bad field: 0, 1, 3 (asks nothing) and 4 (missing).
  for (const char* field : {"suma: field 0 ", "suma: field 1 ", "suma: field 3 ", "suma: field 4 "})
    EXPECT_EQ(log.count(engine::LogLevel::Warning, field), 1) << field << "\n" << log.text();
  // The total shows that the good field 2 drew no warning.
  EXPECT_EQ(log.messages().size(), 4u) << log.text();

  log.clear();
  // 50 + 60 is 110, so b falls back to 0 and the answer is 50.
  auto never = make("2|[50:50]|[60:60]|001|0|99");  // no b keeps a + b within 99
  EXPECT_EQ(never->sum_b, 0);
  enter(*never, "50");
  waitWhileBusy(*never);
  // Question 2 has the same impossible ranges, yet the warning is still logged once.
  EXPECT_EQ(never->q_index, 2u);
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "suma: no pair"), 1) << log.text();
}

}  // namespace
