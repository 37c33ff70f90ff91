// The subtraction table built in a game container: which rows are right,
// when a row is judged at all, how the table moves on and ends, the lock
// after a right row, the rows field and the hundred table.

#include <gtest/gtest.h>

#include <string>

#include "games/resta_tabla.h"
#include "tests/games/step_table_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::RestaTabla;

namespace {

// The first field is the number of tables and the fourth the rows in each, so this game takes 2 ×
// 10 = 20 right rows.
constexpr const char* kStage = "2|[10:80]|[10:80]|10|1";

struct Row {
  // The given number, the ten typed and the difference typed: 37 is right with 40 and 3.
  int n, ten, missing;
  bool right;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.n << " -> " << r.ten << ", " << r.missing; }

// A round number still goes up to the following ten, so 30 needs 40 and 10. 37 with 50 and 13 adds
// up but skips a ten, and 37 with 30 and 7 goes down, so both are wrong.
const Row kRows[] = {
    {30, 40, 10, true}, {30, 40, 0, false}, {80, 90, 10, true}, {10, 20, 10, true},
    {37, 40, 3, true},  {37, 40, 4, false}, {37, 50, 13, false}, {37, 30, 7, false},
};

class RestaTablaGame : public games_testing::StepTableFixture {
 protected:
  std::shared_ptr<RestaTabla> make(const std::string& parameters = kStage) {
    return build<RestaTabla>(1, parameters, "¿Cuánto falta para la siguiente decena?");
  }
  // Works out the answer from the number the current row shows, so it fits any draw: 37 is
  // answered with 40 and 3. That field must hold a number, as its value is dereferenced unchecked.
  // Filling starts at field 1 because field 0 is given.
  static void answerRight(RestaTabla& game) {
    int n = *RestaTabla::valueOf(game.rowField(game.current_row, 0));
    fillRow(game, {RestaTabla::nextTen(n), RestaTabla::nextTen(n) - n}, 1);
  }
};

class RestaTablaRow : public RestaTablaGame, public testing::WithParamInterface<Row> {};

TEST_P(RestaTablaRow, IsRightOnlyForTheNextTenAndWhatIsMissing) {
  const Row& r = GetParam();
  auto game = make();
  // Replaces the drawn number, so the row is judged by what its field shows and each case can
  // choose its own.
  game->rowField(0, 0)->setText(std::to_string(r.n));
  fillRow(*game, {r.ten, r.missing}, 1);
  // Checked before settling: the verdict comes with the last confirmation, and only the move to
  // the next row takes frames.
  EXPECT_EQ(events, std::vector<std::string>{r.right ? "ACIERTO" : "ERROR"});
  settle(*game);
  if (r.right) {
    EXPECT_EQ(game->current_row, 1u);
  } else {
    // Still on the row, its entries kept.
    EXPECT_EQ(game->current_row, 0u);
    EXPECT_EQ(game->rowField(0, 1)->text(), std::to_string(r.ten));
    EXPECT_EQ(game->rowField(0, 2)->text(), std::to_string(r.missing));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, RestaTablaRow, testing::ValuesIn(kRows));

TEST_F(RestaTablaGame, ARowWithAnEmptyFieldIsNotJudged) {
  auto game = make();
  // Field 1 is still empty, so this confirmation must bring neither ACIERTO nor ERROR.
  ASSERT_TRUE(fill(*game, 2, "3"));
  EXPECT_TRUE(events.empty());
  // Every confirmation once both are filled judges again.
  int n = *RestaTabla::valueOf(game->rowField(0, 0));
  // One ten too far, so wrong for whatever number was drawn: 37 would get 50. Field 2 already
  // holds its 3, which makes this the first judged confirmation, and the 99 after it the second.
  fill(*game, 1, std::to_string(RestaTabla::nextTen(n) + 10));
  fill(*game, 2, "99");
  EXPECT_EQ(count("ERROR"), 2);
}

TEST_F(RestaTablaGame, BuildsItsExampleAndRowsFromTheRange) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::random().seed(seed);
    auto game = make("1|[10:80]|[10:80]|4|1");
    // The example is a solved row, so its three texts must obey the same rule as a right answer.
    auto example = game->tabla->getChild<engine::Container>("bloque_example");
    ASSERT_TRUE(example);
    int n = std::stoi(example->getChild<engine::TextField>("txt_num_0")->text());
    EXPECT_EQ(example->getChild<engine::TextField>("txt_num_1")->text(), std::to_string(RestaTabla::nextTen(n)));
    EXPECT_EQ(example->getChild<engine::TextField>("txt_num_2")->text(), std::to_string(RestaTabla::nextTen(n) - n));
    for (unsigned i = 0; i < 4; ++i) {
      int v = *RestaTabla::valueOf(game->rowField(i, 0));
      EXPECT_GE(v, 10);
      EXPECT_LE(v, 80);
      EXPECT_EQ(game->rowField(i, 1)->text(), "");
    }
    // Rows count from 0, so with four of them row 3 is the last and row 4 does not exist.
    EXPECT_EQ(game->row(4), nullptr);
  }
}

TEST_F(RestaTablaGame, TwoTablesOfTenRowsThenComplete) {
  auto game = make();
  for (int r = 0; r < 20; ++r) {
    SCOPED_TRACE(r);
    ASSERT_FALSE(game->completed());
    EXPECT_EQ(game->q_index, r < 10 ? 0u : 1u);
    // The row starts again at 0 with each table: r = 13 is row 3 of the second one, where q_index
    // is 1.
    EXPECT_EQ(game->current_row, static_cast<unsigned>(r % 10));
    // The lower shadow until the last row, the upper one from row 1.
    EXPECT_EQ(game->getChildByName("sombra_corte")->visible, r % 10 != 9);
    EXPECT_EQ(game->getChildByName("sombra_corte_b")->visible, r % 10 >= 1);
    answerRight(*game);
    settle(*game);
  }
  EXPECT_EQ(count("ACIERTO"), 20);
  EXPECT_EQ(count("ERROR"), 0);
  EXPECT_EQ(events.back(), "COMPLETE");
  // The twentieth row ends the game, and settling after it must not announce the end again.
  EXPECT_EQ(count("COMPLETE"), 1);
}

TEST_F(RestaTablaGame, NothingCountsTwiceWhileARightRowMovesOn) {
  auto game = make();
  answerRight(*game);
  ASSERT_TRUE(game->busy());
  // A marker and a second confirmation during the burst.
  game->typeNumber(1);
  EXPECT_EQ(game->getChildByName("teclapop"), nullptr);
  // The lock has two parts, the burst while busy() holds and then the slide while scrolling is
  // set. Markers must stay dead in both, so each is tried.
  waitWhileBusy(*game);
  ASSERT_TRUE(game->scrolling);
  game->typeNumber(1);  // and during the slide
  EXPECT_EQ(game->getChildByName("teclapop"), nullptr);
  steps(12);
  EXPECT_EQ(count("ACIERTO"), 1);
  EXPECT_EQ(game->current_row, 1u);
  // Exactly one row's distance; a second slide would have doubled it.
  EXPECT_DOUBLE_EQ(game->tabla->y, -RestaTabla::scroll_dist);
}

TEST_F(RestaTablaGame, RowsBelowOneAreTenWithOneLogLine) {
  for (const char* rows : {"0", "-3"}) {
    // A new capture for each value, so the count of 1 is for one game and not for both together.
    testing_support::LogCapture log;
    auto game = make(std::string("1|[10:80]|[10:80]|") + rows + "|1");
    EXPECT_EQ(game->max_rows, 10u);
    EXPECT_NE(game->row(9), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "max_rows"), 1) << rows;
  }
}

TEST_F(RestaTablaGame, TheHundredTableOpensOnce) {
  auto game = make();
  auto button = game->getChildByName("btn_tabla100");
  ASSERT_TRUE(button && button->visible);
  tap(*button);
  // The second tap comes with the first table still open and must not add another.
  tap(*button);
  int tables = 0;
  for (auto& c : game->children()) tables += c->name == "tablapop";
  EXPECT_EQ(tables, 1);
  // Closed, it goes; opened again, it is a fresh one.
  auto first = game->tabla100.lock();
  // The click gives this table a state that the next one must not inherit: a fresh one has
  // firstTile() at 0.
  first->clickTile(12);
  first->close();
  steps(12);
  EXPECT_EQ(game->getChildByName("tablapop"), nullptr);
  game->showTabla100();
  EXPECT_EQ(game->tabla100.lock()->firstTile(), 0);
}

}  // namespace
