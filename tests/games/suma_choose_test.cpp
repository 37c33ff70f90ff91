// The tile games built directly in a game container: the board they lay
// out, how a tap on a tile is judged, and the boards no child could finish.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/audio/audio.h"
#include "games/suma_choose.h"
#include "games/suma_choose_inverse.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::SumaChoose;
using sumaventura::SumaChooseInverse;
using sumaventura::TileBoard;

namespace {

// The helpers go through the game's child names and its public board, so a test taps the very
// nodes a child would and then compares the event list of the base fixture. Tests that build
// several games in a loop expect the events of the latest one alone.
class TileGames : public games_testing::GameFixture {
 protected:
  static engine::NodePtr tile(const engine::Container& game, int i) {
    return game.getChildByName(TileBoard::kTilePrefix + std::to_string(i));
  }
  // The text of one of tile i's fields.
  static std::string written(const engine::Container& game, int i, const std::string& field) {
    // A tile that is not a container, or has no such field, comes back as "(none)", so the
    // comparison fails with readable text instead of a null being followed.
    auto t = std::dynamic_pointer_cast<engine::Container>(tile(game, i));
    auto f = t ? t->getChild<engine::TextField>(field) : nullptr;
    return f ? f->text() : "(none)";
  }
  // Counts upwards from tile 0 and ends at the first index with no child, so the result is right
  // only while the tiles are numbered without gaps: 0 to 9 present and 10 absent gives 10.
  static int tiles(const engine::Container& game) {
    int n = 0;
    while (tile(game, n)) ++n;
    return n;
  }
  // Each tile lies inside a cell of its own.
  static void expectEachInItsOwnCell(const engine::Container& game, const TileBoard& board, int count) {
    // Holds the index of the cell each tile fell in. Two tiles in one cell add the same index
    // once, so the set ends up smaller than the tile count.
    std::set<size_t> cells;
    for (int i = 0; i < count; ++i) {
      engine::Rect r = tile(game, i)->getBounds(&game);
      // One past the last index means that no cell was found. The bounds are taken relative to the
      // game, so the grid has to be in the game's coordinates too.
      size_t found = board.grid().size();
      for (size_t c = 0; c < board.grid().size(); ++c) {
        const engine::Rect& cell = board.grid()[c];
        if (r.x >= cell.x && r.y >= cell.y && r.x + r.width <= cell.x + cell.width &&
            r.y + r.height <= cell.y + cell.height)
          found = c;
      }
      // A fatal failure here leaves this helper alone; the calling test goes on with its next
      // statement.
      ASSERT_LT(found, board.grid().size()) << "tile " << i << " leaves every cell";
      cells.insert(found);
    }
    EXPECT_EQ(cells.size(), static_cast<size_t>(count)) << "two tiles share a cell";
  }
  // The first unpicked tile that answers the question on screen.
  static int rightTile(const SumaChoose& game) {
    // Ticked tiles are passed over because two tiles can carry the same number, and the one
    // already used would not answer again.
    for (int i = 0; i < tiles(game); ++i)
      if (!game.board.used_numbers[static_cast<size_t>(i)] && game.tileNumber(i) == game.solution) return i;
    return -1;
  }
  // The first tile that does not answer the question on screen.
  static int wrongTile(const SumaChoose& game) {
    // Needs a board with at least one tile of another number, since the loop has no upper bound of
    // its own.
    int i = 0;
    while (game.tileNumber(i) == game.solution) ++i;
    return i;
  }
  static std::vector<std::string> sounds() {
    std::vector<std::string> names;
    // The cast to a reference throws if the audio in use is not the recording one. Taking the list
    // also empties it, which lets a test call sounds() once just to drop what came before.
    for (auto& s : dynamic_cast<engine::RecordingAudio&>(engine::audio()).takePlayed()) names.push_back(s.name);
    return names;
  }
};

// Ten tiles, both operands from 1 to 9, and the code 001, under which the sum is what the question
// asks for.
const char* const kChoose = "10|[1:9]|[1:9]|001|0";
// Twelve tiles, with the target 10 in the last field.
const char* const kInverse = "12|[1:9]|[1:9]|0|10";

TEST_F(TileGames, ChooseLaysTenTilesEachInACellOfItsOwnAndAsksInTheirOrder) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    auto game = build<SumaChoose>(seed, kChoose, "Practicamos la suma");
    ASSERT_EQ(tiles(*game), 10);
    expectEachInItsOwnCell(*game, game->board, 10);
    for (int i = 0; i < 10; ++i) {
      // Question i and tile i share an index: the tile carries the sum of the question of the same
      // number, and question 0 is the first one asked.
      const auto& q = game->questions[static_cast<size_t>(i)];
      EXPECT_EQ(written(*game, i, "numero"), std::to_string(q.a + q.b));
    }
    EXPECT_EQ(game->solution, game->questions[0].a + game->questions[0].b);
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(TileGames, ChoosePlayedThroughSaysRightTenTimesThenCompleteAndKeepsEveryTick) {
  auto game = build<SumaChoose>(3, kChoose);
  for (int q = 0; q < 10; ++q) {
    int i = rightTile(*game);
    ASSERT_GE(i, 0) << "no tile answers question " << q;
    tap(*tile(*game, i));
    auto box = game->getChild<engine::Container>("marco_num");
    // Read before the wait, while solution still belongs to the question just answered; once the
    // tick is over the game moves on and solution changes with it.
    EXPECT_EQ(box->getChild<engine::TextField>("txt_resultado")->text(), std::to_string(game->solution));
    waitWhileBusy(*game);
  }
  // The whole list is compared, so COMPLETE has to come once, after the tenth ACIERTO, with
  // nothing in between.
  std::vector<std::string> expected(10, "ACIERTO");
  expected.push_back("COMPLETE");
  EXPECT_EQ(events, expected);
  for (bool used : game->board.used_numbers) EXPECT_TRUE(used);
}

TEST_F(TileGames, ChooseTakesEitherTileOfTwoEqualSumsAndTheOtherServesTheSecond) {
  // A board whose first question shares its sum with a later one.
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    auto game = build<SumaChoose>(seed, kChoose);
    int twin = -1;
    // Finds the lowest later tile equal to tile 0. With the numbers 7, 4, 9, 7 the twin is 3, and
    // questions 1 and 2 cannot need tile 0 because their answers differ from 7.
    for (int i = 1; i < 10 && twin < 0; ++i)
      if (game->tileNumber(i) == game->tileNumber(0)) twin = i;
    // Boards without a repeated sum are skipped. The FAIL after the loop keeps the test from
    // passing when no seed gave such a board.
    if (twin < 0) continue;
    SCOPED_TRACE(seed);
    // Answers question 0 with the other tile of the pair, which leaves tile 0 free for the
    // question numbered twin.
    tap(*tile(*game, twin));
    waitWhileBusy(*game);
    while (game->q_index < twin) {
      tap(*tile(*game, rightTile(*game)));
      waitWhileBusy(*game);
    }
    tap(*tile(*game, 0));
    // With twin at 3: one tap for question 0, two for questions 1 and 2, and tile 0 for question
    // 3, so 4 right answers.
    EXPECT_EQ(count("ACIERTO"), twin + 1);
    EXPECT_EQ(count("ERROR"), 0);
    return;
  }
  FAIL() << "no board with two equal sums";
}

TEST_F(TileGames, ATickedTileOrATapDuringTheTickDoesNothingAndMakesNoSound) {
  auto game = build<SumaChoose>(5, kChoose);
  int first = rightTile(*game);
  tap(*tile(*game, first));
  ASSERT_TRUE(game->busy());
  // Another tile with the same answer waits while the tick plays, and so
  // does the ticked one.
  sounds();
  // Every tile is tapped, wrong ones included, so neither a second ACIERTO nor an ERROR may join
  // the list while the game is locked.
  for (int i = 0; i < 10; ++i) tap(*tile(*game, i));
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  EXPECT_TRUE(sounds().empty());
  waitWhileBusy(*game);
  // The lock is gone by now, so what refuses this tap is the tile's own tick.
  tap(*tile(*game, first));
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  EXPECT_TRUE(sounds().empty());
}

TEST_F(TileGames, AWrongTileSaysErrorAndShakesWithoutLocking) {
  auto game = build<SumaChoose>(7, kChoose);
  auto shaken = tile(*game, wrongTile(*game));
  // Taken before the tap, as the resting place that the shake must come back to.
  const double x = shaken->x;
  tap(*shaken);
  EXPECT_EQ(events, std::vector<std::string>{"ERROR"});
  EXPECT_FALSE(game->busy());
  steps(1);
  EXPECT_NE(shaken->x, x) << "the tile does not shake";
  // The right tile is tapped while the other one is still shaking; a wrong answer must not hold up
  // the next try.
  tap(*tile(*game, rightTile(*game)));
  EXPECT_EQ(events, (std::vector<std::string>{"ERROR", "ACIERTO"}));
  steps(30);
  EXPECT_DOUBLE_EQ(shaken->x, x) << "the shake ends where it began";
}

TEST_F(TileGames, ChooseWritesEachQuestionsOwnAnswerOnItsTile) {
  struct Case {
    const char* parameters;
    int tiles;
  };
  // Any position asked, an added value, and a code that asks nothing.
  const Case cases[] = {{"8|[1:9]|[1:9]|111|0", 8}, {"6|[1:9]|[1:9]|001|0|99|h|h|5", 6}, {"5|[1:9]|[1:9]|000|0", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    auto game = build<SumaChoose>(11, c.parameters);
    ASSERT_EQ(tiles(*game), c.tiles);
    for (int q = 0; q < c.tiles; ++q) {
      const auto& asked = game->questions[static_cast<size_t>(q)];
      // Each question keeps the position it asks for, and its solution must be the value at that
      // position whichever code chose it.
      EXPECT_EQ(asked.solution, game->valueAt(asked.asked, asked.a, asked.b));
      int i = rightTile(*game);
      ASSERT_GE(i, 0) << "question " << q << " has no tile";
      tap(*tile(*game, i));
      waitWhileBusy(*game);
    }
    EXPECT_EQ(count("ACIERTO"), c.tiles);
    EXPECT_EQ(events.back(), "COMPLETE");
  }
}

TEST_F(TileGames, MoreThanTwelveTilesBuildTwelveAndSaySoOnce) {
  testing_support::LogCapture log;
  auto choose = build<SumaChoose>(1, "13|[1:9]|[1:9]|001|0");
  EXPECT_EQ(tiles(*choose), 12);
  expectEachInItsOwnCell(*choose, choose->board, 12);
  auto inverse = build<SumaChooseInverse>(1, "13|[1:9]|[1:9]|0|10");
  EXPECT_EQ(tiles(*inverse), 12);
  expectEachInItsOwnCell(*inverse, inverse->board, 12);
  // The colon in the searched text keeps the two games apart: "sumachoose: field 0" does not occur
  // in the line that begins with "sumachooseinverse:".
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "sumachoose: field 0"), 1) << log.text();
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "sumachooseinverse: field 0"), 1) << log.text();
}

TEST_F(TileGames, InverseShakesTilesThatMissTheTargetAndEndsWhenEveryTargetTileIsTicked) {
  auto game = build<SumaChooseInverse>(2, kInverse, "¿Cuánto falta para llegar a 10?");
  ASSERT_EQ(tiles(*game), 12);
  std::map<int, int> sums;
  for (int i = 0; i < 12; ++i) {
    // Tallies the tiles by their total, so sums[10] is the number of target tiles counted
    // independently of the game's own correct_questions.
    ++sums[game->sum_a[static_cast<size_t>(i)] + game->sum_b[static_cast<size_t>(i)]];
    EXPECT_EQ(written(*game, i, "numero_a") + written(*game, i, "txt_signo") + written(*game, i, "numero_b"),
              std::to_string(game->sum_a[static_cast<size_t>(i)]) + "+" +
                  std::to_string(game->sum_b[static_cast<size_t>(i)]));
    EXPECT_GE(game->sum_b[static_cast<size_t>(i)], 0);
  }
  EXPECT_EQ(game->correct_questions, sums[10]);
  int wrongTaps = 0;
  for (int i = 0; i < 12; ++i) {
    if (game->makesTarget(i)) continue;
    // No wait between these taps: a wrong tile does not lock the board, so each one is judged and
    // gives its own ERROR.
    tap(*tile(*game, i));
    ++wrongTaps;
  }
  EXPECT_EQ(count("ERROR"), wrongTaps);
  for (int i = 0; i < 12; ++i) {
    if (!game->makesTarget(i)) continue;
    // Checked before each target tile, so an early COMPLETE is caught at the tile where it came.
    EXPECT_EQ(count("COMPLETE"), 0) << "complete before the last target tile";
    tap(*tile(*game, i));
    waitWhileBusy(*game);
    tap(*tile(*game, i));  // ticked: nothing
  }
  EXPECT_EQ(count("ACIERTO"), game->correct_questions);
  EXPECT_EQ(count("ERROR"), wrongTaps);
  EXPECT_EQ(events.back(), "COMPLETE");
  EXPECT_EQ(count("COMPLETE"), 1);
}

TEST_F(TileGames, InverseShakesTheTilesMakingNineOrEleven) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    auto game = build<SumaChooseInverse>(seed, kInverse);
    for (int i = 0; i < 12; ++i) {
      int sum = game->sum_a[static_cast<size_t>(i)] + game->sum_b[static_cast<size_t>(i)];
      if (sum != 9 && sum != 11) continue;
      // Cleared for each tile, so the comparison below sees what this one tap caused.
      events.clear();
      auto shaken = tile(*game, i);
      const double x = shaken->x;
      tap(*shaken);
      EXPECT_EQ(events, std::vector<std::string>{"ERROR"}) << "a tile making " << sum;
      steps(1);
      EXPECT_NE(shaken->x, x);
    }
  }
}

TEST_F(TileGames, EveryInverseBoardHasATileMakingTheTargetAndNoneEndsAtItsCreation) {
  // One tile: about half of the seeds draw its second number, and most of
  // those miss 10.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    auto game = build<SumaChooseInverse>(seed, "1|[1:9]|[1:9]|0|10");
    EXPECT_TRUE(game->makesTarget(0));
    EXPECT_EQ(game->correct_questions, 1);
    EXPECT_FALSE(game->completed());
  }
  // First numbers above the target take a drawn second one, never a
  // negative one.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // A first number of 12 would need -2 to reach 10. Such a tile has to miss the target with a
    // second number of zero or more, while some other tile still makes it.
    auto game = build<SumaChooseInverse>(seed, "12|[5:15]|[1:9]|0|10");
    EXPECT_GE(game->correct_questions, 1);
    for (int b : game->sum_b) EXPECT_GE(b, 0);
  }
}

TEST_F(TileGames, TheTileGameTakenAwayMidTickLeavesNothingRunning) {
  auto game = build<SumaChoose>(4, kChoose);
  tap(*tile(*game, rightTile(*game)));
  // The weak pointer does not keep the game alive. Once the test's pointer and the container's
  // child are dropped, it expires unless a pending tick still holds the game.
  std::weak_ptr<SumaChoose> gone = game;
  game.reset();
  container->removeChildren();
  // Long enough for anything left of the tick to run; the event list must then still hold the
  // first ACIERTO alone.
  steps(60);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
}

// A child tapping a wrong tile again and again: each shake starts from
// where the last would have ended.
TEST_F(TileGames, TapsOnAShakingTileLeaveItWhereItWas) {
  auto game = build<SumaChoose>(7, kChoose);
  auto shaken = tile(*game, wrongTile(*game));
  const double x = shaken->x;
  for (int i = 0; i < 5; ++i) {
    // Two frames later the tile is still away from its place. A shake that took that spot as its
    // start would let the offsets add up, and x would not return.
    tap(*shaken);
    steps(2);
  }
  steps(30);
  EXPECT_EQ(count("ERROR"), 5);
  EXPECT_DOUBLE_EQ(shaken->x, x);
}

}  // namespace
