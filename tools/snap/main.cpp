// sumaventura-snap: a PNG of any library symbol, headless.
//
//   sumaventura-snap SYMBOL OUT.png [FRAME] [--steps N] [--at X Y] [--backdrop SYMBOL]
//
// The symbol is placed at (0, 0) of the 1366 × 768 screen (or at X Y), moved
// to FRAME (a number or a label) and held there, then N frames are stepped
// (default 1) so that its children's own animations run, and the screen is
// written to OUT.png. For artists checking a clip without running the game.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/config.h"
#include "engine/app/frame_step.h"
#include "engine/display/stage.h"
#include "engine/library/library.h"
#include "engine/render/screen.h"
#include "engine/timeline/clip.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sumaventura-snap SYMBOL OUT.png [FRAME] [--steps N] [--at X Y] [--backdrop SYMBOL]\n");
    return 2;
  }
  std::string symbol = argv[1], out = argv[2], frame, backdrop;
  int steps = 1;
  double x = 0, y = 0;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--steps" && i + 1 < argc) steps = std::atoi(argv[++i]);
    else if (a == "--at" && i + 2 < argc) x = std::atof(argv[++i]), y = std::atof(argv[++i]);
    else if (a == "--backdrop" && i + 1 < argc) backdrop = argv[++i];
    else frame = a;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sumaventura::configureEngine();
  engine::ScreenOptions o;
  o.mode = engine::WindowMode::Hidden;
  auto screen = engine::Screen::open(o);
  if (!screen) return 1;
  engine::library().open(sumaventura::assetsDir());
  engine::library().loadAll();
  if (!backdrop.empty()) engine::stage().addChild(engine::library().create(backdrop));
  auto node = engine::library().create(symbol);
  node->x = x;
  node->y = y;
  engine::stage().addChild(node);
  auto* clip = dynamic_cast<engine::Clip*>(node.get());
  if (clip && !frame.empty()) {
    char* end = nullptr;
    long f = std::strtol(frame.c_str(), &end, 10);
    if (end && *end == '\0') clip->gotoAndStop(static_cast<int>(f));
    else clip->gotoAndStop(frame);
  }
  for (int i = 0; i < steps; ++i) engine::stepFrame();
  screen->draw(engine::stage());
  bool ok = screen->snapshot(out);
  engine::resetWorld(1);
  if (!ok) return 1;
  std::printf("%s\n", out.c_str());
  return engine::library().missing().empty() ? 0 : 3;
}
