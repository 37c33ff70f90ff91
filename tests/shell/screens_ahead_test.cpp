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
  // so the way back to it is only walked. From the menu, the options and
  // the first maps fit in the room for what waits; the others are made
  // when shown.
  struct Change {
    const char* command;
    const char* screen;
    bool prepared;
  };
  const Change changes[] = {{"tap title_btn", "intro", true}, {"tap saltar_btn", "menu", false},
                            {"tap menu_btn_1", "map_1", true}, {"key back", "menu", false},
                            {"tap menu_btn_2", "map_2", true}, {"key back", "menu", false},
                            {"tap btn_p", "options", true}};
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
