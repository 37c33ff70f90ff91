// The step tables built in a game container: which rows are right from
// row 0 to the current one, when an operation is solved, the slides and
// their buttons, the lock after a right row, the draws of a and b and the
// rows field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/proto_tabla.h"
#include "tests/games/step_table_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::ProtoResta;
using sumaventura::ProtoSuma;
using sumaventura::ProtoTabla;

namespace {

struct Steps {
  // Picks the class that make builds: "suma" gives ProtoSuma, and any other string gives
  // ProtoResta.
  const char* game;  // "suma" or "resta"
  int a, b;
  // Each row moves an amount out of the second number: 34 + 28 with {6, 40, 22} is 34 + 6 = 40 and
  // 28 - 6 = 22. In a subtraction both numbers drop: 52 - 17 with {7, 45, 10}.
  std::vector<std::vector<int>> rows;  // amount, first, second
  std::vector<std::string> events;
  // True when the last row is right and its second number is 0. A 0 alone is not enough: {30, 64,
  // 0} fails because 28 - 30 is not 0.
  bool solved;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Steps; without it
// a failing case would print as raw bytes.
void PrintTo(const Steps& s, std::ostream* os) {
  *os << s.game << " " << s.a << (std::string(s.game) == "suma" ? " + " : " - ") << s.b;
  for (auto& r : s.rows) *os << " | " << r[0] << ", " << r[1] << ", " << r[2];
}

// Only the last row of a case may be wrong, since a wrong row stays current and the row count
// expected below relies on that. {0, 34, 28} moves nothing, which is right but solves nothing.
const Steps kSteps[] = {
    {"suma", 34, 28, {{28, 62, 0}}, {"ACIERTO"}, true},
    {"suma", 34, 28, {{6, 40, 22}, {20, 60, 2}, {2, 62, 0}}, {"ACIERTO", "ACIERTO", "ACIERTO"}, true},
    {"suma", 34, 28, {{0, 34, 28}}, {"ACIERTO"}, false},
    {"suma", 34, 28, {{30, 64, 0}}, {"ERROR"}, false},
    {"suma", 34, 28, {{30, 64, 2}}, {"ERROR"}, false},
    {"suma", 34, 28, {{6, 40, 21}}, {"ERROR"}, false},
    {"resta", 52, 17, {{7, 45, 10}, {10, 35, 0}}, {"ACIERTO", "ACIERTO"}, true},
    {"resta", 52, 17, {{7, 45, 10}, {10, 35, 10}}, {"ACIERTO", "ERROR"}, false},
    {"resta", 40, 40, {{40, 0, 0}}, {"ACIERTO"}, true},
};

class ProtoGame : public games_testing::StepTableFixture {
 protected:
  // The game with a and b set to the case's, its first table empty.
  std::shared_ptr<ProtoTabla> make(const std::string& game, int a, int b, const std::string& more = "") {
    // A range with equal ends, such as [34:34], leaves the draw one possible value, so the
    // operands are known whatever the seed. Fields in more follow them, as "|2" does for the
    // number of rows.
    std::string operands = "|[" + std::to_string(a) + ":" + std::to_string(a) + "]|[" + std::to_string(b) + ":" +
                           std::to_string(b) + "]";
    if (game == "suma") return build<ProtoSuma>(1, "2" + operands + more, "Sumamos con tablas");
    return build<ProtoResta>(1, "2" + operands + more, "¡Vamos a restar!");
  }
  // The 0 is the first field to fill: here the amount is typed too, so all three values come from
  // the test.
  static void row(ProtoTabla& game, const std::vector<int>& fields) { fillRow(game, fields, 0); }
};

// Kept apart from ProtoGame so that the single tests below run once and not once for each case.
class ProtoSteps : public ProtoGame, public testing::WithParamInterface<Steps> {};

TEST_P(ProtoSteps, RowsAgreeWithTheRowAboveUntilTheSecondIsZero) {
  const Steps& s = GetParam();
  auto game = make(s.game, s.a, s.b);
  ASSERT_EQ(game->sum_a, s.a);
  ASSERT_EQ(game->sum_b, s.b);
  for (auto& r : s.rows) {
    row(*game, r);
    // A right row locks the game and then slides, so the next row can be typed only after this.
    settle(*game);
  }
  EXPECT_EQ(events, s.events);
  EXPECT_EQ(game->q_index, s.solved ? 1u : 0u);
  if (s.solved) {
    // The next operation's table, empty, from row 0.
    EXPECT_EQ(game->current_row, 0u);
    EXPECT_EQ(game->rowField(0, 0)->text(), "");
  } else {
    // A right unsolved row slides down one; a wrong one stays, as written.
    bool lastRight = s.events.back() == "ACIERTO";
    // With {7, 45, 10} right and {10, 35, 10} wrong, two rows were typed and the current one is 2
    // - 1 = 1. A lone right {0, 34, 28} gives 1 - 0 = 1.
    EXPECT_EQ(game->current_row, s.rows.size() - (lastRight ? 0 : 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, ProtoSteps, testing::ValuesIn(kSteps));

TEST_F(ProtoGame, AFullRowIsJudgedOnlyOnceItsThirdFieldIsIn) {
  auto game = make("suma", 34, 28);
  // The third field goes in first and the second last, so the judging depends on all three being
  // filled and not on which one was confirmed last.
  fill(*game, 2, "22");
  fill(*game, 0, "6");
  EXPECT_TRUE(events.empty());
  fill(*game, 1, "40");
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
}

TEST_F(ProtoGame, ASkippedRowMakesLaterRowsWrongAndOnlyRowsUpToTheCurrentCount) {
  auto game = make("suma", 34, 28);
  // Row 0 is left empty. The 28, 62, 0 typed in row 1 would solve 34 + 28 from row 0, but there it
  // has no right row above it.
  game->scrollDown();
  steps(12);
  ASSERT_EQ(game->current_row, 1u);
  row(*game, {28, 62, 0});
  EXPECT_EQ(events, std::vector<std::string>{"ERROR"});
  // Back up to row 0: the wrong row 1 below it does not count.
  events.clear();
  game->scrollUp();
  steps(12);
  row(*game, {6, 40, 22});
  settle(*game);
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  EXPECT_EQ(game->current_row, 1u);
}

TEST_F(ProtoGame, TheLastRowStaysUntilItSolves) {
  // Two rows, so row 1 is the last and has nowhere to slide to.
  auto game = make("suma", 34, 28, "|2");
  row(*game, {0, 34, 28});
  settle(*game);
  ASSERT_EQ(game->current_row, 1u);
  EXPECT_FALSE(game->getChildByName("sombra_corte")->visible);
  // Right, as 34 + 1 = 35 and 28 - 1 = 27, but 27 is still left to move: it counts as an ACIERTO
  // and the table stays.
  row(*game, {1, 35, 27});
  settle(*game);
  EXPECT_EQ(count("ACIERTO"), 2);
  EXPECT_EQ(game->current_row, 1u);
  EXPECT_EQ(game->q_index, 0u);
  // Rewritten to move all that is left, it solves.
  row(*game, {28, 62, 0});
  settle(*game);
  // The rewrite is measured from row 0's 34 and 28, not from the 35 and 27 it replaced: 34 + 28 =
  // 62 leaves 0.
  EXPECT_EQ(game->q_index, 1u);
}

TEST_F(ProtoGame, ButtonsSlideOneRowAndAreLockedWhileARightRowMovesOn) {
  auto game = make("suma", 34, 28);
  auto up = game->getChildByName("btn_up"), down = game->getChildByName("btn_down");
  ASSERT_TRUE(up && down);
  // Already at the top, so this tap must change nothing.
  tap(*up);
  EXPECT_EQ(game->current_row, 0u);
  tap(*down);
  tap(*down);  // during the slide: ignored
  steps(12);
  EXPECT_EQ(game->current_row, 1u);
  tap(*down);
  steps(12);
  EXPECT_EQ(game->current_row, 2u);
  EXPECT_TRUE(game->getChildByName("sombra_corte_b")->visible);
  tap(*up);
  tap(*up);
  steps(12);
  EXPECT_FALSE(game->getChildByName("sombra_corte_b")->visible);
  tap(*up);
  steps(12);
  // The answer has to go in row 0, because under an empty row it would be judged wrong and a wrong
  // row does not move on.
  ASSERT_EQ(game->current_row, 0u);
  row(*game, {6, 40, 22});
  ASSERT_TRUE(game->busy());
  tap(*down);
  game->typeNumber(0);
  EXPECT_EQ(game->getChildByName("teclapop"), nullptr);
  settle(*game);
  EXPECT_EQ(count("ACIERTO"), 1);
  // Row 1 and not 2: the tap on the down button during the lock added no slide of its own.
  EXPECT_EQ(game->current_row, 1u);
}

TEST_F(ProtoGame, AnOpenKeypadKeepsItsRowAndOpensNoSecond) {
  auto game = make("suma", 34, 28);
  game->typeNumber(0);
  // The game's own handle is weak, so the test locks it to compare the same keypad later and type
  // into it.
  auto pop = game->teclado.lock();
  ASSERT_TRUE(pop);
  game->typeNumber(1);
  EXPECT_EQ(game->teclado.lock(), pop);
  tap(*game->getChildByName("btn_down"));
  steps(12);
  EXPECT_EQ(game->current_row, 0u);
  enter(*pop->teclado(), "6");
  // The 6 lands in field 0, for which the keypad was opened, although field 1 was asked for in
  // between.
  EXPECT_EQ(game->rowField(0, 0)->text(), "6");
}

TEST_F(ProtoGame, TheHundredTableNeverShows) {
  auto game = make("suma", 34, 28);
  steps(3);
  EXPECT_FALSE(game->getChildByName("btn_tabla100")->visible);
}

TEST_F(ProtoGame, DrawsFitTheOperationEvenWhenAFirstNumberLeavesNoSecond) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    auto sum = build<ProtoSuma>(seed, "4|[20:80]|[20:80]|10|99");
    EXPECT_LE(sum->sum_a + sum->sum_b, 99);
    EXPECT_GE(sum->sum_b, 20);
    // A first number of 80 would leave at most 99 - 80 = 19 for the second, below its range of 20,
    // so only 79 can come out.
    auto edge = build<ProtoSuma>(seed, "4|[79:80]|[20:20]|10|99");
    EXPECT_EQ(edge->sum_a, 79);
    EXPECT_EQ(edge->sum_b, 20);
    // The ranges overlap, so a free draw could give 20 - 90; the second number must never exceed
    // the first.
    auto diff = build<ProtoResta>(seed, "12|[20:99]|[10:90]");
    EXPECT_GE(diff->sum_a - diff->sum_b, 0);
    auto header = diff->getChild<engine::Container>("block_ini");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->getChild<engine::TextField>("txt_ini_1")->text(), std::to_string(diff->sum_a));
    EXPECT_EQ(header->getChild<engine::TextField>("txt_ini_2")->text(), "-" + std::to_string(diff->sum_b));
  }
}

TEST_F(ProtoGame, RowsBelowOneAreTenWithOneLogLine) {
  // Set up before the build, since the warning comes while the game is being built.
  testing_support::LogCapture log;
  auto game = build<ProtoResta>(1, "6|[10:60]|[1:40]|0");
  EXPECT_EQ(game->max_rows, 10u);
  EXPECT_NE(game->row(9), nullptr);
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "max_rows"), 1);
}

}  // namespace
