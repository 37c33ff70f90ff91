// The stage runner writes the history of play: one line when a stage ends,
// one when the back key leaves it, kept through a restart.

#include <gtest/gtest.h>

#include "engine/time/clock.h"
#include "progress/history_log.h"
#include "shell/app_shell.h"
#include "stages/game.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;
using namespace sumaventura;

namespace {

// Answers the stage on screen (tutorials skipped) until `answers` answers
// were given or the stage is over; the first `wrong` of them are wrong.
void answer(GameSession& g, int answers, int wrong) {
  for (int given = 0, guard = 0; given < answers && guard < 5000 && g.screen() == "game"; ++guard) {
    auto& container = g.shell().gameContainer();
    if (container.getChildByName("intro")) {
      g.ok("intro skip");
    } else if (auto game = container.getChild<Game>("game"); game && !game->busy()) {
      g.ok(given < wrong ? "answer wrong" : "answer right");
      ++given;
    }
    g.steps(1);
  }
}

}  // namespace

TEST(History, FinishedAndLeftStagesEachAddALineThatARestartKeeps) {
  std::filesystem::path saveDir;
  GameSession g;
  saveDir = g.saveDir();
  ASSERT_TRUE(g.toMenu());
  // Stage 0, one game of eight pictures, with one mistake.
  g.ok("stage 0");  // walks there through the menu and the map
  ASSERT_EQ(g.screen(), "game");
  const double start = engine::clock().seconds();
  answer(g, 1000, 1);
  ASSERT_EQ(g.screen(), "endgame");
  const double played = engine::clock().seconds() - start;
  const unsigned rights = g.shell().gameAciertos();
  // Stage 1, left by the back key after two right answers.
  g.ok("stage 1");
  answer(g, 2, 0);
  g.ok("key back");
  EXPECT_NE(g.screen(), "game");

  GameSession again(saveDir, "x86");
  HistoryRead r = readHistory(saveDir / kHistoryFile);
  EXPECT_EQ(r.skipped, 0u);
  ASSERT_EQ(r.entries.size(), 2u);
  const HistoryEntry& done = r.entries[0];
  EXPECT_EQ(done.stage, 0);
  EXPECT_TRUE(done.finished);
  EXPECT_FALSE(done.perfect);
  EXPECT_EQ(done.games, (std::vector<GamePlay>{{"choose", rights, 1}}));
  // Game time, to the tenth the line keeps.
  EXPECT_NEAR(done.seconds, played, 0.1);
  EXPECT_GT(done.seconds, 0);
  const HistoryEntry& left = r.entries[1];
  EXPECT_EQ(left.stage, 1);
  EXPECT_FALSE(left.finished);
  EXPECT_FALSE(left.perfect);
  ASSERT_EQ(left.games.size(), 1u);
  EXPECT_EQ(left.games[0].questions, 2u);
  EXPECT_EQ(left.games[0].wrong, 0u);
}
