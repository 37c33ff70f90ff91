// The stage runner writes the history of play: one line when a stage ends,
// one when the back key leaves it, kept through a restart, in the chosen
// child's folder.

#include <gtest/gtest.h>

#include "engine/time/clock.h"
#include "progress/history_log.h"
#include "progress/profiles.h"
#include "shell/app_shell.h"
#include "stages/game.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;
using testing_support::TempSaveDir;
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

TEST(History, FinishedLeftAndQuitStagesEachAddALineThatARestartKeeps) {
  TempSaveDir dir;
  unsigned rights = 0;
  double played = 0;
  std::filesystem::path file;
  {
    GameSession g(dir.path(), "x86");
    ASSERT_TRUE(g.toMenu());
    // The one child plays at once; the history is in their folder.
    file = currentHistoryFile();
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.parent_path(), dir.path());
    // Stage 0, one game of eight pictures, with one mistake.
    g.ok("stage 0");  // walks there through the menu and the map
    ASSERT_EQ(g.screen(), "game");
    const double start = engine::clock().seconds();
    answer(g, 1000, 1);
    ASSERT_EQ(g.screen(), "endgame");
    played = engine::clock().seconds() - start;
    rights = g.shell().gameAciertos();
    // Stage 1, left by the back key after two right answers.
    g.ok("stage 1");
    answer(g, 2, 0);
    g.ok("key back");
    EXPECT_NE(g.screen(), "game");
    // Stage 15, and the game quits in the middle of it.
    g.ok("stage 15");
    answer(g, 1, 1);
  }

  GameSession again(dir.path(), "x86");
  ASSERT_TRUE(again.toMenu());
  EXPECT_EQ(currentHistoryFile(), file);
  HistoryRead r = readHistory(file);
  EXPECT_EQ(r.skipped, 0u);
  ASSERT_EQ(r.entries.size(), 3u);
  const HistoryEntry& done = r.entries[0];
  EXPECT_EQ(done.stage, 0);
  EXPECT_TRUE(done.finished);
  EXPECT_FALSE(done.perfect);
  EXPECT_EQ(done.games, (std::vector<GamePlay>{{"choose", rights, 1}}));
  // Game time, to the tenth the line keeps.
  EXPECT_NEAR(done.seconds, played, 0.1);
  EXPECT_GT(done.seconds, 0);
  for (std::size_t i : {1, 2}) {
    const HistoryEntry& left = r.entries[i];
    SCOPED_TRACE(left.stage);
    EXPECT_FALSE(left.finished);
    EXPECT_FALSE(left.perfect);
    ASSERT_EQ(left.games.size(), 1u);
  }
  EXPECT_EQ(r.entries[1].stage, 1);
  EXPECT_EQ(r.entries[1].games[0].questions, 2u);
  EXPECT_EQ(r.entries[1].games[0].wrong, 0u);
  EXPECT_EQ(r.entries[2].stage, 15);
  EXPECT_EQ(r.entries[2].games[0].questions, 0u);
  EXPECT_EQ(r.entries[2].games[0].wrong, 1u);
}

TEST(History, EachChildsStagesGoIntoThatChildsHistoryOnly) {
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  Profiles& profiles = g.shell().profiles();
  const Profile ana = *profiles.add("Ana", "lisa"), leo = *profiles.add("Leo", "bart");
  g.shell().choosePlayer(ana.id);
  g.ok("stage 0");
  answer(g, 1000, 0);
  ASSERT_EQ(g.screen(), "endgame");
  g.shell().choosePlayer(leo.id);
  g.ok("stage 15");
  answer(g, 1, 0);
  g.ok("key back");

  HistoryRead anas = readHistory(profiles.folderOf(ana.id) / kHistoryFile);
  HistoryRead leos = readHistory(profiles.folderOf(leo.id) / kHistoryFile);
  ASSERT_EQ(anas.entries.size(), 1u);
  EXPECT_EQ(anas.entries[0].stage, 0);
  EXPECT_TRUE(anas.entries[0].perfect);
  ASSERT_EQ(leos.entries.size(), 1u);
  EXPECT_EQ(leos.entries[0].stage, 15);
  EXPECT_FALSE(leos.entries[0].finished);
  for (const Profile& p : profiles.list()) {
    if (p.id != ana.id && p.id != leo.id) {
      EXPECT_FALSE(std::filesystem::exists(profiles.folderOf(p.id) / kHistoryFile)) << p.name;
    }
  }
}
