// Every stage made only of the games built so far, played through from its
// map button to the end screen by the autoplayer: tutorials skipped, every
// question answered right, or one answered wrong on purpose.

#include <gtest/gtest.h>

#include <string>

#include "shell/app_shell.h"
#include "tests/support/game_session.h"

using nlohmann::json;
using testing_support::GameSession;

namespace {

// Plays the stage on screen to its end; the answer numbered wrongAt (from
// 0) is answered wrong. Returns how many answers were given.
int playThrough(GameSession& g, int wrongAt) {
  int answers = 0;
  for (int guard = 0; guard < 400 && g.screen() == "game"; ++guard) {
    auto& container = g.shell().gameContainer();
    if (container.getChildByName("intro")) {
      g.ok("intro skip");
    } else if (container.getChildByName("game")) {
      g.ok(answers == wrongAt ? "answer wrong" : "answer right");
      ++answers;
    }
    // Long enough for any right-answer effect to end and the next question to show.
    g.steps(30);
  }
  return answers;
}

class StagePlay : public testing::TestWithParam<int> {};

TEST_P(StagePlay, PerfectRunRecordsFinishAndPerfectAndShowsTheBadge) {
  const int id = GetParam();
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  g.ok("stage " + std::to_string(id));
  ASSERT_EQ(g.screen(), "game");
  EXPECT_GT(playThrough(g, -1), 0);
  ASSERT_EQ(g.screen(), "endgame");
  json stored = g.ok("record")["stored"];
  EXPECT_EQ(stored["stages_completed"][id], 1);
  EXPECT_EQ(stored["stages_perfect"][id], 1);
  EXPECT_EQ(g.shell().gameErrors(), 0u);
  EXPECT_TRUE(g.ok("find perfect_badge")["visible"]);
}

TEST_P(StagePlay, OneWrongAnswerRecordsTheFinishOnly) {
  const int id = GetParam();
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  g.ok("stage " + std::to_string(id));
  playThrough(g, 0);
  ASSERT_EQ(g.screen(), "endgame");
  json stored = g.ok("record")["stored"];
  EXPECT_EQ(stored["stages_completed"][id], 1);
  EXPECT_EQ(stored["stages_perfect"][id], 0);
  EXPECT_EQ(g.shell().gameErrors(), 1u);
  EXPECT_FALSE(g.ok("find perfect_badge")["visible"]);
}

// Map 1: counting, sticks, tens, the number line; map 2: sums; map 3: the
// second operand asked, subtractions; map 5: halves of sticks.
INSTANTIATE_TEST_SUITE_P(Stages, StagePlay,
                         testing::Values(0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 13, 15, 16, 17, 18, 22, 24, 25, 27, 30,
                                         33, 40),
                         [](const testing::TestParamInfo<int>& info) { return "stage_" + std::to_string(info.param); });

}  // namespace
