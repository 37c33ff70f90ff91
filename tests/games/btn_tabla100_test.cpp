// The hundred-table button in a running game: the one-time table hint on
// its first frame, and taps reaching the game that placed it.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/library/library.h"
#include "games/btn_tabla100.h"
#include "shell/app_shell.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;

namespace {

// Plays each case in a fresh session, placing the button in the stage 2 game by hand. The hint is
// looked at three times: before the button has had a frame, after its first, and after two more
// with the button made visible.
TEST(BtnTabla100, AsksForTheTableHintOnlyWhenShownAndNotYetSeen) {
  struct Case {
    const char* what;
    bool visible;
    bool seen;
    bool hint;
  };
  const Case cases[] = {
      {"shown, not yet seen", true, false, true},
      {"hidden by its game", false, false, false},
      {"seen before", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameSession g;
    ASSERT_TRUE(g.toMenu());
    g.ok("stage 2");
    ASSERT_EQ(g.screen(), "game");
    auto game = g.shell().gameContainer().getChild<engine::Container>("game");
    ASSERT_TRUE(game);
    // Set before the button exists, so its first frame already finds the hint seen.
    if (c.seen) g.shell().stats().setFlag(sumaventura::BtnTabla100::kHelpFlag);
    auto button = engine::library().createAs<sumaventura::BtnTabla100>("btn_tabla100");
    ASSERT_TRUE(button);
    button->name = "btn_tabla100";
    button->x = 1150;
    button->y = 12;
    button->visible = c.visible;
    game->addChild(button);
    // Adding the button shows nothing by itself; the hint may come only with the step below.
    EXPECT_FALSE(g.ok("find help_tabla")["visible"]);
    g.steps(1);
    EXPECT_EQ(g.ok("find help_tabla")["visible"], c.hint);
    // Shown later, it asks no more: the hint belongs to its first frame.
    button->visible = true;
    g.steps(2);
    EXPECT_EQ(g.ok("find help_tabla")["visible"], c.hint);
  }
}

// The tap names the button by its path, so the button's name and its place under the game must be
// set first. One tap must be heard exactly once.
TEST(BtnTabla100, ATapOnItsFaceReachesTheButton) {
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  g.ok("stage 2");
  auto game = g.shell().gameContainer().getChild<engine::Container>("game");
  ASSERT_TRUE(game);
  auto button = engine::library().create("btn_tabla100");
  button->name = "btn_tabla100";
  button->x = 1150;
  button->y = 12;
  game->addChild(button);
  int taps = 0;
  auto heard = button->on(engine::kClick, [&taps] { ++taps; });
  g.steps(1);
  g.ok("tap game.btn_tabla100");
  EXPECT_EQ(taps, 1);
}

}  // namespace
