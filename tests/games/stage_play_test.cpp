// Every stage whose games all have a class and a strategy (computed from
// the catalogue and the registry), played through from its map button to
// the end screen by the autoplayer: tutorials skipped, every question
// answered right, or one answered wrong on purpose.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/games.h"
#include "shell/app_shell.h"
#include "stages/catalogue.h"
#include "stages/game.h"
#include "stages/game_registry.h"
#include "tests/support/autoplayer.h"
#include "tests/support/game_session.h"
#include "tests/support/game_strategies.h"
#include "tests/support/playable_stages.h"
#include "tests/support/tap_game.h"

using nlohmann::json;
using testing_support::GameSession;

namespace {

struct Played {
  int answers = 0;
  int completes = 0;
};

// Plays the stage on screen to its end; the answer numbered wrongAt (from
// 0) is answered wrong. The autoplayer waits out each right-answer effect
// on the game's busy(), so one frame between steps is enough.
Played playThrough(GameSession& g, int wrongAt) {
  Played played;
  for (int guard = 0; guard < 5000 && g.screen() == "game"; ++guard) {
    auto& container = g.shell().gameContainer();
    if (container.getChildByName("intro")) {
      g.ok("intro skip");
    } else if (auto game = container.getChild<sumaventura::Game>("game"); game && !game->busy()) {
      g.ok(played.answers == wrongAt ? "answer wrong" : "answer right");
      ++played.answers;
    }
    g.steps(1);
    const json events = g.ok("events")["events"];
    played.completes += static_cast<int>(std::count(events.begin(), events.end(), sumaventura::Game::kComplete));
  }
  return played;
}

int gamesIn(int id) { return static_cast<int>(sumaventura::getGames(std::to_string(id)).size()); }

class StagePlay : public testing::TestWithParam<int> {};

TEST_P(StagePlay, PerfectRunRecordsFinishAndPerfectAndShowsTheBadge) {
  const int id = GetParam();
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  g.ok("stage " + std::to_string(id));
  ASSERT_EQ(g.screen(), "game");
  Played played = playThrough(g, -1);
  EXPECT_GT(played.answers, 0);
  // Each game of the stage ends once.
  EXPECT_EQ(played.completes, gamesIn(id));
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
  Played played = playThrough(g, 0);
  EXPECT_EQ(played.completes, gamesIn(id));
  ASSERT_EQ(g.screen(), "endgame");
  json stored = g.ok("record")["stored"];
  EXPECT_EQ(stored["stages_completed"][id], 1);
  EXPECT_EQ(stored["stages_perfect"][id], 0);
  EXPECT_EQ(g.shell().gameErrors(), 1u);
  EXPECT_FALSE(g.ok("find perfect_badge")["visible"]);
}

INSTANTIATE_TEST_SUITE_P(Stages, StagePlay, testing::ValuesIn(testing_support::playableStages()),
                         [](const testing::TestParamInfo<int>& info) { return "stage_" + std::to_string(info.param); });

// The stages that played end to end before the list was computed still
// do.
TEST(PlayableStages, HoldTheStagesBuiltBefore) {
  const auto ids = testing_support::playableStages();
  for (int id : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 13, 15, 16, 17, 18, 22, 24, 25, 27, 30, 33, 40})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "stage " << id;
}

// A type registered only in the tests (the stand-in game, in place of the
// series game here) brings its stage into the list and plays it through
// like any other, with no list edited.
TEST(PlayableStages, ATypeRegisteredOnlyInTheTestsJoinsAndPlays) {
  auto listed = [](int id) {
    const auto ids = testing_support::playableStages();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  const int stage = 3;  // the stick game, then the series game
  ASSERT_EQ(sumaventura::getGames(std::to_string(stage)).back().type, "series");
  ASSERT_TRUE(listed(stage));
  GameSession g;  // starting the game registers its own classes
  ASSERT_TRUE(g.toMenu());
  sumaventura::unregisterGame("series");
  testing_support::unregisterStrategy("series");
  EXPECT_FALSE(listed(stage));
  {
    testing_support::TapGames standIn({"series"}, 2);
    EXPECT_TRUE(listed(stage));
    g.ok("stage " + std::to_string(stage));
    Played played = playThrough(g, -1);
    EXPECT_EQ(played.completes, gamesIn(stage));
    EXPECT_EQ(g.screen(), "endgame");
    EXPECT_FALSE(testing_support::TapGame::made.empty()) << "the stand-in was played";
  }
  sumaventura::registerGames();
  testing_support::registerGameStrategies();
  EXPECT_TRUE(listed(stage)) << "the real class is back";
}

}  // namespace
