// The addition table built directly in a game container: what each kind of
// row holds and asks, played through its marker and pop-up keypad; the
// slide, the shadows, the pop-up's and the marker's locks; the draws that
// could hang, ask what no keypad types, divide by zero or ask a hidden cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "games/suma_tabla.h"
#include "progress/stats_record.h"
#include "shell/app_shell.h"
#include "stages/catalogue.h"
#include "stages/game_registry.h"
#include "tests/games/game_fixture.h"
#include "tests/support/game_session.h"
#include "tests/support/log_capture.h"

using sumaventura::SumaTabla;

namespace {

// What one table asked, in order, with the answers it expected.
struct Table {
  // The number the table starts from, or the divisor in half mode.
  int a = 0;
  // The row as drawn. In a chain, numbers stand at even places and operations at odd ones, so this
  // can be longer than answers.
  std::vector<int> cells;
  std::vector<int> answers;
};

// Fixture that plays the table the way a child does: wait until it is free, tap the marker, type
// on the pop-up keypad, confirm. playRight repeats this to the end and records what was asked, so
// tests can check the questions against the cells.
class SumaTablaGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<SumaTabla> make(const std::string& parameters, uint64_t seed = 1) {
    return build<SumaTabla>(seed, parameters, "Completa las tablas");
  }
  // The first seed from `seed` on whose first table starts from a.
  std::shared_ptr<SumaTabla> makeFrom(const std::string& parameters, int a) {
    // Builds a whole game for each seed tried. When none fits it records a failure and returns
    // null, so callers must check the result before using it.
    for (uint64_t seed = 1; seed < 2000; ++seed) {
      auto game = make(parameters, seed);
      if (game->sum_a == a) return game;
    }
    ADD_FAILURE() << "no seed starts " << parameters << " from " << a;
    return nullptr;
  }

  // Frames until the marker can be tapped again (no burst, slide or pop-up).
  static void settle(SumaTabla& game) {
    // Stops early when the game completes, since nothing needs to be free any more. The cap of 300
    // frames keeps a stuck game from hanging the run; the caller's next check then fails.
    for (int i = 0; i < 300 && (game.busy() || game.sliding() || game.popUp()) && !game.completed(); ++i) steps(1);
  }
  // Taps the marker and confirms `entry` on the pop-up that opens.
  static void answer(SumaTabla& game, const std::string& entry) {
    // The asserts below leave this helper but not the test that called it, which is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    settle(game);
    ASSERT_TRUE(game.marker()->visible);
    tap(*game.marker());
    auto pop = game.popUp();
    ASSERT_TRUE(pop) << "the marker opened no keypad";
    enter(*pop->teclado(), entry);
  }
  // Every cell of every table answered right, table by table.
  std::vector<Table> playRight(SumaTabla& game) {
    std::vector<Table> tables;
    // No real table has this index, so the first pass always opens a new record.
    unsigned table = ~0u;
    // The guard bounds the number of answers in case the game never completes.
    for (int guard = 0; guard < 400 && !game.completed(); ++guard) {
      settle(game);
      // The last burst may end the game while settling, and then there is no cell left to ask.
      if (game.completed()) break;
      // A new index means a new table has been drawn, so its start and cells are copied now,
      // before they are replaced.
      if (game.q_index != table) {
        table = game.q_index;
        tables.push_back({game.sum_a, game.sum_b, {}});
      }
      // Read before answering, because a right answer moves the game on to another cell.
      const int right = game.expected();
      tables.back().answers.push_back(right);
      const int before = count(SumaTabla::kAcierto);
      answer(game, std::to_string(right));
      EXPECT_EQ(count(SumaTabla::kAcierto), before + 1) << "cell " << game.t_index << " of table " << table;
    }
    EXPECT_TRUE(game.completed());
    return tables;
  }
  // A tap on the marker leaves the pop-up as it was: none, or the last one fading out.
  static bool opensNone(SumaTabla& game) {
    // Compares the pop-up itself, not whether there is one: an old one still fading is the same
    // object, a new one is not.
    auto before = game.popUp();
    tap(*game.marker());
    return game.popUp() == before;
  }
  // Takes a copy, so the order of the cells as drawn is not lost to the caller.
  static std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // Both ends are included: upTo(0, 9) gives ten numbers.
  static std::vector<int> upTo(int lo, int hi, int step = 1) {
    std::vector<int> v;
    for (int n = lo; n <= hi; n += step) v.push_back(n);
    return v;
  }
  static std::vector<bool> shown(SumaTabla& game) {
    std::vector<bool> v;
    // Needs a row whose cells all still exist. An answered column cell is removed and its bloque
    // is null, so this suits chains and fresh tables.
    for (unsigned i = 0; i < game.sum_b.size(); ++i) v.push_back(game.bloque(i)->visible);
    return v;
  }
  static engine::TextFieldPtr ini(SumaTabla& game) {
    return game.getChild<engine::Container>("block_ini")->getChild<engine::TextField>("txt_ini_0");
  }
  static std::string text(SumaTabla& game, unsigned i, int field) {
    // Field 0 of a cell holds a number and field 1 an operation; the cell must still exist.
    return game.bloque(i)->getChild<engine::TextField>("txt_num_" + std::to_string(field))->text();
  }
};

// Plays each kind to its end and checks the answers against the cells by arithmetic of its own.
// Kinds that hold a chain are started from a chosen number, so the whole row can be written out.
TEST_F(SumaTablaGame, EachKindHoldsItsCellsAndAsksItsAnswers) {
  struct Case {
    std::string parameters;
    int a;  // a forced start, or -1 for seed 1
    // Checks one table: its start, its cells, what it asked.
    std::function<void(const Table&)> check;
    int tables;
  };
  const Case cases[] = {
      {"4|[1:10]|[0:9]|0|0|99|nr", -1,
       [](const Table& t) {
         // Ten cells and ten possible numbers, so each must come exactly once.
         EXPECT_EQ(sorted(t.cells), upTo(0, 9));
         for (size_t i = 0; i < t.cells.size(); ++i) EXPECT_EQ(t.answers[i], t.a + t.cells[i]);
         // The cell with 0 is a proper question too; it asks for a itself.
         EXPECT_EQ(t.answers[std::find(t.cells.begin(), t.cells.end(), 0) - t.cells.begin()], t.a);
       },
       4},
      {"1|[1:10]|[10:19]|1|0|99|nr", -1,
       [](const Table& t) {
         EXPECT_EQ(sorted(t.cells), upTo(10, 19));
         for (size_t i = 0; i < t.cells.size(); ++i) {
           // With field 3 at 1 the sum is given and the missing part is asked: 15 from a start of
           // 6 asks for 9. The extremes are 10 - 10 = 0 and 19 - 1 = 18.
           EXPECT_EQ(t.answers[i], t.cells[i] - t.a);
           EXPECT_GE(t.answers[i], 0);
           EXPECT_LE(t.answers[i], 18);
         }
       },
       1},
      {"3|[2:2]|[1:49]x2|0|0|0|nr|mit", -1,
       [](const Table& t) {
         EXPECT_EQ(std::set<int>(t.cells.begin(), t.cells.end()).size(), 10u) << "distinct";
         for (size_t i = 0; i < t.cells.size(); ++i) {
           // The draw of 1 to 49 is doubled, so the cells are even and half of each is whole.
           EXPECT_EQ(t.cells[i] % 2, 0);
           EXPECT_GE(t.cells[i], 2);
           EXPECT_LE(t.cells[i], 98) << "the maximum of 0 is ignored in half mode";
           EXPECT_EQ(t.answers[i], t.cells[i] / 2);
         }
       },
       3},
      {"2|[1:12]|dbl|0|0", 12,
       [](const Table& t) {
         // The seed search fixes the start of the first table alone; a later one may start
         // elsewhere and is passed over.
         if (t.a != 12) return;
         // Three doublings take places 2, 4 and 6: 24, 48, 96. The next would be 192, so the chain
         // stops there.
         EXPECT_EQ(std::vector<int>(t.cells.begin(), t.cells.begin() + 7).at(6), 96);
         EXPECT_EQ(t.answers, (std::vector<int>{24, 48, 96}));
       },
       2},
      {"2|[1:12]|dbl|0|0", 1,
       [](const Table& t) {
         if (t.a == 1) {
           // From 1 it takes six doublings to reach 64; 128 would pass 100.
           EXPECT_EQ(t.answers, (std::vector<int>{2, 4, 8, 16, 32, 64}));
         }
         EXPECT_LE(t.answers.back(), 100);
         EXPECT_GT(t.answers.back() * 2, 100) << "the chain ends at the last number not above 100";
       },
       2},
      {"2|[20:49]x2|alt|0|0|99|nr|mit", 40,
       [](const Table& t) {
         if (t.a == 40) {
           // Even numbers are halved and odd ones get 1 added first: 40, 20, 10, 5, then 6, 3, 4,
           // 2, 1. The values between are the operands, 2 for a halving and 1 for an addition.
           EXPECT_EQ(t.cells, (std::vector<int>{40, 2, 20, 2, 10, 2, 5, 1, 6, 2, 3, 1, 4, 2, 2, 2, 1}));
           EXPECT_EQ(t.answers.size(), 8u);
         }
         EXPECT_EQ(t.answers.back(), 1);
       },
       2},
      {"2|[20:49]x2|alt|0|0|99|nr|mit", 64,
       [](const Table& t) {
         if (t.a == 64) {
           // A power of two never turns odd before 1, so there are no additions: six halvings, and
           // 1 + 6 x 2 = 13 cells.
           EXPECT_EQ(t.answers, (std::vector<int>{32, 16, 8, 4, 2, 1}));
           EXPECT_EQ(t.cells.size(), 13u);
         }
       },
       2},
      {"1|[1:9]|alt|0|0", -1,
       [](const Table& t) {
         // A start followed by six pairs of operation and result.
         ASSERT_EQ(t.cells.size(), 13u);
         ASSERT_EQ(t.answers.size(), 6u);
         int total = t.a;
         for (size_t k = 0; k < 6; ++k) {
           // Place 2k + 1 is the number added at step k, so the totals are worked out here without
           // trusting the results stored in the row.
           total += t.cells[2 * k + 1];
           EXPECT_EQ(t.answers[k], total) << "running total " << k;
         }
       },
       1},
      {"1|[1:9]|alt|1|0", -1,
       [](const Table& t) {
         ASSERT_EQ(t.answers.size(), 6u);
         // The same chain with the results shown, so the added numbers themselves are asked.
         for (size_t k = 0; k < 6; ++k) EXPECT_EQ(t.answers[k], t.cells[2 * k + 1]) << "the number added";
       },
       1},
      {"1|[1:10]|[0:3]|0|0|99|nr", -1,
       [](const Table& t) {
         // Four possible numbers cannot fill ten cells without repeats; the row must still be full
         // instead of searching for a new number for ever.
         EXPECT_EQ(t.answers.size(), 10u);
         EXPECT_EQ(std::set<int>(t.cells.begin(), t.cells.end()), (std::set<int>{0, 1, 2, 3}));
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters + (c.a >= 0 ? " from " + std::to_string(c.a) : ""));
    testing_support::LogCapture log;
    auto game = c.a >= 0 ? makeFrom(c.parameters, c.a) : make(c.parameters);
    ASSERT_TRUE(game);
    auto tables = playRight(*game);
    ASSERT_EQ(static_cast<int>(tables.size()), c.tables);
    for (const auto& t : tables) c.check(t);
    int asked = 0;
    for (const auto& t : tables) asked += static_cast<int>(t.answers.size());
    // Counted over all tables, because the events belong to the game and not to one table.
    EXPECT_EQ(count(SumaTabla::kAcierto), asked) << "one per cell";
    EXPECT_EQ(count(SumaTabla::kComplete), 1);
    EXPECT_EQ(events.back(), SumaTabla::kComplete);
    EXPECT_EQ(count(SumaTabla::kError), 0);
  }
}

TEST_F(SumaTablaGame, ChainsHideTheirCellsBeyondTheEndAndEmptyTheAskedFields) {
  auto dbl = makeFrom("2|[1:12]|dbl|0|0", 12);
  ASSERT_TRUE(dbl);
  // This is the place of the last cell in use, the 96 of the chain from 12; the six places after
  // it stay hidden.
  EXPECT_EQ(dbl->end_index, 6u);
  EXPECT_EQ(shown(*dbl), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
  const char* row[] = {"12", "", "", "", "", "", ""};
  // Steps over the operations at odd places. Of the numbers, the start alone is given and the
  // asked ones are empty.
  for (unsigned i = 0; i < 7; i += 2) EXPECT_EQ(text(*dbl, i, 0), row[i]) << "cell " << i;
  EXPECT_EQ(text(*dbl, 1, 1), "x2");
  EXPECT_EQ(dbl->bloque(1)->currentFrameLabel(), "pos_1");
  EXPECT_FALSE(dbl->getChildByName("block_ini")->visible);

  auto half = makeFrom("2|[20:49]x2|alt|0|0|99|nr|mit", 40);
  ASSERT_TRUE(half);
  EXPECT_EQ(text(*half, 1, 1), "/2");
  // Place 6 of this chain holds 5, which is odd, so the operation after it adds 1.
  EXPECT_EQ(text(*half, 7, 1), "+1");

  // Position "1": the numbers show, the operations are asked.
  auto alt = make("1|[1:9]|alt|1|0");
  EXPECT_EQ(text(*alt, 2, 0), std::to_string(alt->sum_b[2]));
  EXPECT_EQ(text(*alt, 1, 1), "");
  EXPECT_EQ(alt->marker()->x, 415);
  EXPECT_EQ(alt->marker()->y, 150);
}

// The three answers all go to cell 1, because a wrong one does not move the marker. The plus is
// added for display and must not spoil the reading of the number or appear alone.
TEST_F(SumaTablaGame, AnOperationTypedInPositionOneReadsAsPlusThatNumberAndAnEmptyOneStaysEmpty) {
  auto game = make("1|[1:9]|alt|1|0");
  const int right = game->expected();
  // Any number but the right one will do: 5, or 6 when 5 is right.
  const int wrong = right == 5 ? 6 : 5;
  ASSERT_NO_FATAL_FAILURE(answer(*game, ""));
  EXPECT_EQ(text(*game, 1, 1), "") << "never a \"+\" with no number";
  ASSERT_NO_FATAL_FAILURE(answer(*game, std::to_string(wrong)));
  EXPECT_EQ(text(*game, 1, 1), "+" + std::to_string(wrong));
  // The leading zero is dropped from what the cell shows, so "07" ends as "+7".
  ASSERT_NO_FATAL_FAILURE(answer(*game, "0" + std::to_string(right)));
  EXPECT_EQ(text(*game, 1, 1), "+" + std::to_string(right));
  EXPECT_EQ(events, (std::vector<std::string>{"ERROR", "ERROR", "ACIERTO"}));
  EXPECT_TRUE(game->bloque(1)->visible) << "a chain's cell shows again at once";
}

// Follows one column table through all ten cells. Between two cells come the burst, the removal of
// the answered cell and the slide, and the marker must stay locked through all of them.
TEST_F(SumaTablaGame, TheAnsweredColumnCellGoesTheRowSlidesAndTheShadowGoesWithCellSeven) {
  auto game = make("1|[1:10]|[0:9]|0|0|99|nr");
  auto shade = game->getChildByName("sombra_corte");
  EXPECT_EQ(ini(*game)->text(), "+" + std::to_string(game->sum_a));
  for (unsigned cell = 0; cell < 10; ++cell) {
    // From cell 7 on, the window holds the last cells: 7, 8 and 9 fill it and nothing waits
    // beyond.
    EXPECT_EQ(shade->visible, cell <= 6) << "cell " << cell;
    // The marked cell and the two after it fill the window.
    for (unsigned i = cell; i < std::min(cell + 3, 10u); ++i) {
      const double x = game->bloque(i)->localToGlobal({0, 0}).x;
      // Compared exactly, so the slide has to finish on its target and leave no remainder to build
      // up over nine slides.
      EXPECT_EQ(x, 420 + SumaTabla::kCellWidth * (i - cell)) << "cell " << i << " under the marker at " << cell;
    }
    const auto answerField = game->answerField(cell);
    ASSERT_NO_FATAL_FAILURE(answer(*game, std::to_string(game->expected())));
    EXPECT_FALSE(game->marker()->visible) << "hidden from a right answer";
    EXPECT_TRUE(opensNone(*game)) << "no tap from a right answer";
    // After the last cell no slide follows; the game completes instead.
    if (cell < 9) {
      waitWhileBusy(*game);
      EXPECT_FALSE(game->bloque(cell)) << "the answered cell vanishes";
      EXPECT_TRUE(game->sliding());
      // A few frames in, the row is between two places, where a tap would open a keypad for a cell
      // not yet under the marker.
      steps(3);
      EXPECT_TRUE(opensNone(*game)) << "no tap mid-slide";
    }
    // Lets the slide finish, or after the last cell lets the game complete, before positions are
    // compared again.
    settle(*game);
  }
  EXPECT_TRUE(game->completed());
}

TEST_F(SumaTablaGame, TheMarkerOpensOnePopUpAndAWrongAnswerKeepsEntryAndMarker) {
  auto game = make("1|[1:10]|[0:9]|0|0|99|nr");
  tap(*game->marker());
  auto pop = game->popUp();
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->max_length(), 3u);
  // Taps again with the keypad open; the count below shows that no second one was stacked on the
  // first.
  tap(*game->marker());
  int pops = 0;
  for (const auto& child : game->children()) pops += child->name == "teclapop";
  EXPECT_EQ(pops, 1);
  // Always wrong, and at most 10 + 9 + 1 = 20, so it fits the three digits allowed.
  const std::string wrong = std::to_string(game->expected() + 1);
  enter(*pop->teclado(), wrong);
  EXPECT_EQ(events, std::vector<std::string>{"ERROR"});
  EXPECT_EQ(game->answerField(0)->text(), wrong);
  EXPECT_TRUE(game->marker()->visible);
  // A wrong answer starts no burst, so the fading pop-up is the one thing left to wait for.
  EXPECT_FALSE(game->busy());
  tap(*game->marker());
  EXPECT_EQ(game->popUp(), pop) << "none while the last one fades out";
  // Waits until the old pop-up is gone; only then can the marker open another for the same cell.
  settle(*game);
  ASSERT_NO_FATAL_FAILURE(answer(*game, std::to_string(game->expected())));
  EXPECT_EQ(events.back(), "ACIERTO");
}

// The header is moved down from its normal place, and the table is drawn afresh each round. An
// offset added to the current place would pile up, 30 then 60, so all three rounds are compared
// with the same base.
TEST_F(SumaTablaGame, HalfModeHeaderSaysMitadSmallerAndLowerInTheSamePlaceEveryTable) {
  auto plain = make("1|[1:10]|[0:9]|0|0|99|nr");
  // Takes the normal height from an ordinary table as the base for the comparison.
  const double y = ini(*plain)->y;
  auto game = make("3|[2:2]|[1:49]x2|0|0|0|nr|mit");
  auto header = ini(*game);
  for (int table = 0; table < 3; ++table) {
    EXPECT_EQ(header->text(), "MITAD");
    EXPECT_EQ(header->format().size, 60);
    EXPECT_EQ(header->y, y + 30);
    // Draws the next table directly, without playing the cells.
    game->renderSuma();
  }
}

// Draws that used to hang, ask what no keypad types, divide by zero or ask
// a hidden cell: each game ends, every answer can be typed, and a line says
// what was used instead.
TEST_F(SumaTablaGame, DrawsThatCannotBeMetStillGiveAnswerableCells) {
  struct Case {
    std::string parameters;
    const char* logged;  // part of the one warning, or "" for none
    std::function<void(const Table&)> check;
  };
  const Case cases[] = {
      {"1|[1:10]|[0:3]|0|0|99|nr", "no new number", [](const Table& t) { EXPECT_EQ(t.cells.size(), 10u); }},
      {"1|[5:9]|[10:20]|0|0|12", "a + b <= 12", [](const Table& t) {
         // The smallest sum, 5 + 10 = 15, is already over 12, so the maximum cannot be kept. What
         // remains is that the sum can be typed with three digits.
         for (int b : t.cells) EXPECT_LE(t.a + b, 999);
       }},
      {"1|[5:10]|[1:12]|1|0|99", "", [](const Table& t) {
         // An a of 8 with a b of 3 would ask for -5, so b must not fall below a here.
         for (int answer : t.answers) EXPECT_GE(answer, 0) << "b below a would ask a negative";
       }},
      {"1|[0:0]|[1:49]x2|0|0|0|nr|mit", "an a of 0 is read as 2", [](const Table& t) {
         // In half mode a is the divisor, so 0 cannot be used.
         EXPECT_EQ(t.a, 2);
       }},
      {"1|[3:3]|[1:20]x2|0|0|0||mit", "", [](const Table& t) {
         // Multiplying back shows that the division left nothing over: 7 / 3 gives 2, and 2 x 3 is
         // 6, not 7.
         for (size_t i = 0; i < t.cells.size(); ++i) EXPECT_EQ(t.answers[i] * 3, t.cells[i]) << "no fraction";
       }},
      {"1|[51:60]|dbl|0|0", "passes 100 at once", [](const Table& t) {
         // Even 51 doubles to 102, so no start in the range leaves a question. A single answer of
         // 100 means the chain starts from 50.
         EXPECT_EQ(t.answers, std::vector<int>{100});
       }},
      {"1|[100:200]|alt|0|0", "takes the chain past", [](const Table& t) { EXPECT_LE(t.a, 142); }},
      {"1|[495:510]x2|alt|0|0|99||mit", "takes the chain past", [](const Table& t) { EXPECT_LE(t.a, 998); }},
      {"1|[1:1]|[600:999]x2|0|0|0||mit", "no number of", [](const Table& t) {
         // Divided by 1, the range gives 1200 to 1998 as answers. With no usable number at all,
         // the ten cells all fall back to 2.
         EXPECT_EQ(t.cells, std::vector<int>(10, 2)) << "halves above 999 cannot be typed";
       }},
      {"1|[40:60]|dbl|0|0", "", [](const Table& t) {
         // Part of this range works, so 51 to 60 are avoided without a warning: 50 still reaches
         // 100 and gives one question.
         EXPECT_LE(t.a, 50);
         EXPECT_FALSE(t.answers.empty());
       }},
  };
  for (const auto& c : cases) {
    // Several seeds, because some ranges go wrong for certain draws and not for others.
    for (uint64_t seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE(c.parameters + " seed " + std::to_string(seed));
      testing_support::LogCapture log;
      auto game = make(c.parameters, seed);
      // Playing to the end is itself a check: an answer the keypad cannot enter would leave the
      // game incomplete.
      auto tables = playRight(*game);
      ASSERT_EQ(tables.size(), 1u);
      c.check(tables[0]);
      for (int answer : tables[0].answers) {
        EXPECT_GE(answer, 0);
        EXPECT_LE(answer, SumaTabla::kLargestAnswer);
      }
      // An empty text asks for no warning at all, so a fallback used where a proper draw existed
      // also fails.
      if (*c.logged) {
        EXPECT_GE(log.count(engine::LogLevel::Warning, c.logged), 1) << log.text();
      }
      else EXPECT_EQ(log.count(engine::LogLevel::Warning), 0) << log.text();
    }
  }
}

}  // namespace

// Through the real shell and runner, as a child plays.
namespace {

using testing_support::GameSession;

// Shares ownership, so a caller can go on asking a finished table whether it is complete after the
// shell has moved on.
std::shared_ptr<SumaTabla> tableOnScreen(GameSession& g) {
  return g.shell().gameContainer().getChild<SumaTabla>("game");
}

// Answers the marked cell right once the burst before is over; false when
// the game ended instead.
bool answerRight(GameSession& g, const SumaTabla& game) {
  // Waits for the burst alone, at most 60 frames, and stops at once when the game completes.
  for (int f = 0; f < 60 && game.busy() && !game.completed(); ++f) g.steps(1);
  if (game.completed()) return false;
  // A reply without "ok" counts as a refusal, which ends the caller's loop instead of repeating it
  // for ever.
  return g.ok("answer right").value("ok", false);
}

// Follows the hint from its first appearance to the next game of the stage. The tap that ends it
// also stores a flag in the child's record, and that flag keeps it away later.
TEST(SumaTablaInTheShell, TheTextHintShowsOnceOneFrameInAtTheMarkerAndTheFirstTapEndsItForGood) {
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  g.ok("stage 20");
  auto game = tableOnScreen(g);
  ASSERT_TRUE(game);
  auto texto = g.shell().find("help_texto");
  ASSERT_TRUE(texto);
  g.steps(1);
  EXPECT_FALSE(texto->reallyVisible()) << "not on the game's first frame";
  g.steps(1);
  ASSERT_TRUE(texto->reallyVisible());
  // Taken in screen coordinates, because the hint does not belong to the game's own container.
  const engine::Point at = texto->localToGlobal({0, 0});
  // At the marker, or just above it where its bubble would touch the box.
  EXPECT_EQ(at.x, game->marker()->x);
  // The two limits together allow the hint at the marker's height or up to 20 above it, never
  // below.
  EXPECT_LE(at.y, game->marker()->y);
  EXPECT_GE(at.y, game->marker()->y - 20);
  g.ok("tap gameContainer.game.marco_num");
  EXPECT_FALSE(texto->reallyVisible());
  EXPECT_TRUE(g.shell().stats().flagSet(sumaventura::keys::kHelpSumaTabla));
  // Closes the keypad that the tap opened, leaving the cell unanswered for the loop below.
  g.ok("tap gameContainer.game.teclapop.btn_close");
  // The next game of the stage shows it no more.
  while (answerRight(g, *game)) {
  }
  // Gives the shell time to replace the finished game; the index then proves that the second one
  // is up.
  g.steps(30);
  ASSERT_EQ(g.shell().gameIndex(), 1u);
  // The first game showed its hint after two frames, so three are enough to tell a hint that is
  // gone from one that is merely late.
  g.steps(3);
  EXPECT_FALSE(texto->reallyVisible());
}

}  // namespace
