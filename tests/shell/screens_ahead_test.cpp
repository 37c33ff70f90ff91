#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/frame_step.h"
#include "engine/display/stage.h"
#include "engine/render/drawn_soon.h"
#include "engine/render/screen.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;

namespace {

// The game drawn as its window draws it, frame by frame.
struct DrawnGame {
  DrawnGame() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::ScreenOptions o;
    o.mode = engine::WindowMode::Hidden;
    o.vsync = false;
    screen = engine::Screen::open(o);
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::stepFrame();
      screen->draw(engine::stage());
    }
  }
  GameSession game;
  std::unique_ptr<engine::Screen> screen;
};

}  // namespace

// The shell's screens are rasterised while the screen before them shows,
// so the frames that change screens only upload. (The statistics' texts
// come from the record as the screen is entered: they are not in its art.)
TEST(ScreensAhead, AShellScreenChangeRasterisesNothingOnceTheScreenBeforeHadTimeToPrepareIt) {
  DrawnGame g;
  ASSERT_TRUE(g.screen) << "the offscreen driver must give an OpenGL renderer";
  for (int i = 0; i < 60 && g.game.screen() != "title"; ++i) g.step(1);
  ASSERT_EQ(g.game.screen(), "title");
  // The menu's titles are fitted to their panels by code once it shows,
  // so the way back to it is only walked. From the menu, the map last
  // chosen, the one after it, the options and the first maps fit in the
  // room for what waits; the others are made when shown.
  struct Change {
    const char* command;
    const char* screen;
    bool prepared;
  };
  const Change changes[] = {{"tap title_btn", "intro", true}, {"tap saltar_btn", "menu", false},
                            {"tap menu_btn_1", "map_1", true}, {"key back", "menu", false},
                            {"tap menu_btn_2", "map_2", true}, {"key back", "menu", false},
                            {"tap btn_p", "options", true}, {"key back", "menu", false},
                            {"tap menu_btn_3", "map_3", true}};
  for (const Change& c : changes) {
    SCOPED_TRACE(c.command);
    g.step(60);  // the screen before shows for two seconds
    engine::finishDrawnSoon();  // as fast as the workers may be
    int before = g.screen->stats().rasterisedInDraw;
    g.game.ok(c.command);
    g.step(3);  // the change and the frames that settle it (the maps step)
    EXPECT_EQ(g.game.screen(), c.screen);
    if (c.prepared)
      EXPECT_EQ(g.screen->stats().rasterisedInDraw, before) << "rasterised while changing to " << c.screen;
  }
}

// While a map shows, the tutorial and the game of its current stage are
// made from their looks (their classes are not built); while a game shows,
// its map is made again off the atlas (the atlas let it go once the game
// settled), so that the back key only uploads it.
TEST(ScreensAhead, AStageOpensWithItsTutorialMadeAndItsMapComesBackMadeOnceEachScreenBeforeHadTimeToPrepare) {
  DrawnGame g;
  ASSERT_TRUE(g.screen) << "the offscreen driver must give an OpenGL renderer";
  for (int i = 0; i < 60 && g.game.screen() != "title"; ++i) g.step(1);
  g.game.ok("tap title_btn");
  g.step(60);
  g.game.ok("tap saltar_btn");
  // The tutorials of stages 1 and 39 show texts that their code writes.
  struct Return {
    const char* map;
    int stage;  // the map's first, its current one
    bool tutorialMade;
  };
  for (const Return& r : {Return{"1", 1, false}, Return{"2", 15, true}, Return{"4", 36, true}, Return{"5", 39, false}}) {
    const std::string map = std::string("map_") + r.map;
    SCOPED_TRACE(map);
    g.step(60);
    g.game.ok(std::string("tap menu_btn_") + r.map);
    g.step(150);  // the wait and the scroll
    engine::finishDrawnSoon();
    g.step(1);  // takes what the workers made
    int before = g.screen->stats().rasterisedInDraw;
    g.game.ok("tap stage_" + std::to_string(r.stage));
    g.step(1);
    if (r.tutorialMade)
      EXPECT_EQ(g.screen->stats().rasterisedInDraw, before) << "rasterised while opening stage " << r.stage;
    g.step(59);
    if (g.game.run("intro skip")["ok"]) g.step(60);
    ASSERT_EQ(g.game.screen(), "game");
    g.step(60);
    engine::finishDrawnSoon();
    g.step(1);
    before = g.screen->stats().rasterisedInDraw;
    g.game.ok("key back");
    g.step(3);
    ASSERT_EQ(g.game.screen(), map);
    EXPECT_EQ(g.screen->stats().rasterisedInDraw, before) << "rasterised while going back to " << map;
    g.game.ok("key back");
  }
}
