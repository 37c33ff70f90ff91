// The game contract, over every registered game type and every catalogue
// string that names it: the back key may take a game away at any instant
// (mid-burst, mid-glass, mid-tween), and nothing of it speaks afterwards or
// outlives it. Computed from the catalogue and the registry, like the stage
// play test, so a new game is covered by registering.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/stage.h"
#include "engine/library/library.h"
#include "shell/app_shell.h"
#include "stages/catalogue.h"
#include "stages/game_registry.h"
#include "tests/games/game_fixture.h"
#include "tests/support/playable_stages.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;

namespace {

struct Scenario {
  const char* name;
  bool right;
  int framesBeforeBack;
};

// Right and back at once: the key bounces' tweens still run; three frames
// on the burst or the glass plays.
const Scenario kScenarios[] = {
    {"mid-tween", true, 0},
    {"mid-burst", true, 3},
    {"mid-glass", false, 3},
};

using EntryCase = testing_support::PlayableGame;

class EveryGame : public testing::TestWithParam<EntryCase> {};

TEST_P(EveryGame, BackAtAnyInstantLeavesNothingThatSpeaksOrLives) {
  const EntryCase& c = GetParam();
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    auto game = g.reachGame(c.stage, c.index);
    ASSERT_TRUE(game) << "game " << c.index << " of stage " << c.stage << " never showed";
    ASSERT_EQ(game->type(), c.type);
    std::vector<std::string> heard;
    engine::Connections listening;
    for (const auto& type : {sumaventura::Game::kAcierto, sumaventura::Game::kError, sumaventura::Game::kComplete})
      listening += game->on(type, [&heard, type] { heard.push_back(type); });
    std::weak_ptr<sumaventura::Game> alive = game;
    game.reset();

    g.ok(s.right ? "answer right" : "answer wrong");
    ASSERT_FALSE(heard.empty()) << "the answer was not judged";
    g.steps(s.framesBeforeBack);
    const auto said = heard;
    // A game's last right answer may have ended it already: then the next
    // screen is left with the same key, and the checks still hold.
    g.ok("key back");
    g.steps(90);
    EXPECT_EQ(heard, said) << "the game spoke after the back key";
    EXPECT_TRUE(alive.expired()) << "the game outlived its removal";
    EXPECT_LE(std::count(heard.begin(), heard.end(), sumaventura::Game::kComplete), 1);
    ASSERT_TRUE(g.ok("screen")["screen"] != "game");
    if (g.screen() != "menu" && g.screen().rfind("map_", 0) != 0) {
      ASSERT_TRUE(g.toMenu());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, EveryGame, testing::ValuesIn(testing_support::playableGames()),
                         [](const testing::TestParamInfo<EntryCase>& info) {
                           return "stage_" + std::to_string(info.param.stage) + "_game_" +
                                  std::to_string(info.param.index) + "_" + info.param.type;
                         });

// Catalogue strings of registered types in stages that cannot be played
// through yet: each builds, runs a second, and goes without trace.
class EveryStringAlone : public games_testing::GameFixture {};

TEST_F(EveryStringAlone, BuildsRunsAndGoesWithoutTrace) {
  testing_support::playableStages();  // registers the stand-in too
  int built = 0, withLook = 0;
  for (int id = 0; id < sumaventura::kCatalogueStages; ++id) {
    for (const auto& entry : sumaventura::getGames(std::to_string(id))) {
      if (!sumaventura::hasGame(entry.type)) continue;
      SCOPED_TRACE("stage " + std::to_string(id) + " " + entry.type);
      container->removeChildren();
      auto game = sumaventura::createGame(entry, "Título", container);
      ASSERT_TRUE(game);
      EXPECT_EQ(game->type(), entry.type);
      // Its look, drawn ahead while the map shows, is the art it is built on
      // (the tests' stand-in names none).
      if (const std::string symbol = sumaventura::gameSymbol(entry.type); !symbol.empty()) {
        EXPECT_EQ(&game->timeline(), engine::library().timeline(symbol).get()) << "registered on " << symbol;
        ++withLook;
      }
      game->name = "game";
      container->addChild(game);
      std::weak_ptr<sumaventura::Game> alive = game;
      game.reset();
      steps(30);
      container->removeChildren();
      steps(30);
      EXPECT_TRUE(alive.expired());
      ++built;
    }
  }
  EXPECT_GT(built, 0);
  EXPECT_GT(withLook, 0);
}

}  // namespace
