// Frame time, start-up and memory of the engine on the headless offscreen
// renderer at 1366 × 768.
//
//   sumaventura-bench            all figures
//   sumaventura-bench --frames N frames to time (default 600)
//
// Frame time is one engine step plus drawing plus a finished GPU flush, for
// a scene of several hundred pictures, texts and filtered nodes that move
// every frame. Start-up is the time from starting a fresh process to its
// first drawn frame of the game.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/game.h"
#include "tools/drive/driver.h"
#include "engine/app/frame_step.h"
#include "engine/display/picture.h"
#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/render/screen.h"
#include "engine/store/store.h"
#include "engine/time/random.h"
#include "engine/time/clock.h"
#include "engine/time/timer.h"
#include "engine/time/tween.h"
#include "kit/effect.h"
#include "kit/kit.h"
#include "shell/app_shell.h"
#include "stages/game.h"
#include "stages/game_registry.h"

using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

std::shared_ptr<engine::PictureAsset> blob(int i) {
  static const char* colours[] = {"#FFD23F", "#3BCEAC", "#EE6352", "#9B5DE5", "#8ED1FC", "#FF9F43"};
  auto a = std::make_shared<engine::PictureAsset>();
  a->name = "bench_" + std::to_string(i);
  a->width = a->height = 80;
  a->originX = a->originY = 40;
  a->svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='80' viewBox='0 0 80 80'>") +
           "<rect x='4' y='4' width='72' height='72' rx='16' fill='" + colours[i % 6] +
           "' stroke='#2B2D42' stroke-width='4'/>" +
           "<circle cx='30' cy='32' r='8' fill='#FFF8E7'/><path d='M20 52 Q40 66 60 52' stroke='#2B2D42' "
           "stroke-width='4' fill='none'/></svg>";
  return a;
}

// 400 pictures, 120 texts, 60 filtered nodes, all rocking for ever.
void buildScene(engine::Connections& conns) {
  auto& rnd = engine::random();
  std::vector<std::shared_ptr<engine::PictureAsset>> assets;
  for (int i = 0; i < 6; ++i) assets.push_back(blob(i));
  auto keep = [&conns](const engine::NodePtr& n, double seconds) {
    auto t = engine::Tween::create(n, "rotation", engine::Ease::QuadInOut, -20, 20, seconds);
    engine::Tween* raw = t.get();
    conns += t->on(engine::kMotionFinish, [raw] { raw->yoyo(); });
  };
  for (int i = 0; i < 400; ++i) {
    auto p = std::make_shared<engine::Picture>(assets[i % 6]);
    p->x = rnd.next() * engine::kStageWidth;
    p->y = rnd.next() * engine::kStageHeight;
    p->scaleX = p->scaleY = 0.5 + rnd.next();
    p->alpha = 0.5 + rnd.next() / 2;
    engine::stage().addChild(p);
    keep(p, 1 + rnd.next() * 2);
  }
  for (int i = 0; i < 120; ++i) {
    engine::TextFormat f;
    f.size = 28 + (i % 4) * 12;
    f.bold = i % 2;
    auto t = std::make_shared<engine::TextField>(std::to_string(i) + " + " + std::to_string(i % 10) + " = ?", f);
    t->setAutoSize(engine::AutoSize::Left);
    t->x = rnd.next() * 1200;
    t->y = rnd.next() * 700;
    engine::stage().addChild(t);
    keep(t, 2);
  }
  for (int i = 0; i < 60; ++i) {
    auto p = std::make_shared<engine::Picture>(assets[i % 6]);
    p->x = rnd.next() * engine::kStageWidth;
    p->y = rnd.next() * engine::kStageHeight;
    if (i % 2) p->filters.push_back(engine::GlowFilter{0x5CCAE0, 1, 8, 8, 2, 1});
    else p->filters.push_back(engine::BlurFilter{6, 6, 1});
    engine::stage().addChild(p);
    keep(p, 1.5);
  }
}

std::unique_ptr<engine::Screen> openScreen() {
  engine::ScreenOptions o;
  o.mode = engine::WindowMode::Hidden;
  o.vsync = false;
  return engine::Screen::open(o);
}

// Times `frames` frames of whatever the stage shows, after a warm-up that
// fills the raster caches (their cost belongs to start-up).
void timeFrames(engine::Screen& screen, const char* what, int frames, int warmup = 30) {
  for (int i = 0; i < warmup; ++i) {
    engine::stepFrame();
    screen.draw(engine::stage());
  }
  screen.finish();
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    auto t0 = Clock::now();
    engine::stepFrame();
    screen.draw(engine::stage());
    screen.finish();
    times.push_back(ms(Clock::now() - t0));
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];
  double p99 = times[std::min(times.size() - 1, static_cast<size_t>(std::ceil(times.size() * 0.99)) - 1)];
  std::printf("%-34s median %6.2f ms, p99 %6.2f ms, worst %6.2f ms (%zu frames)\n", what, median, p99,
              times.back(), times.size());
}

int frameBench(int frames) {
  auto screen = openScreen();
  if (!screen) return 1;
  engine::Connections conns;
  buildScene(conns);
  std::printf("frame time = one step + drawing + a finished GPU flush\n");
  timeFrames(*screen, "scene of 400 pictures, 120 texts, 60 filtered:", frames);
  engine::resetWorld(1);
  return 0;
}

// Answer boxes bursting and breaking all at once, over and over: the
// heaviest moment of a game.
int effectsBench(int frames) {
  auto screen = openScreen();
  if (!screen) return 1;
  engine::library().open(sumaventura::assetsDir());
  engine::library().loadAll();
  sumaventura::registerKitClasses();
  std::vector<engine::NodePtr> boxes;
  for (int i = 0; i < 8; ++i) {
    auto box = engine::stage().addChild(engine::library().create("MarcoNum"));
    box->x = 80 + (i % 4) * 320;
    box->y = 150 + (i / 4) * 300;
    boxes.push_back(box);
  }
  // Every 20 frames each box bursts (right) or breaks (wrong), half and half.
  engine::Connection burst = engine::onEnterFrame([&] {
    if (engine::clock().frame() % 20) return;
    for (size_t i = 0; i < boxes.size(); ++i) {
      boxes[i]->visible = true;
      auto effect = sumaventura::Effect::create(boxes[i]);
      if (i % 2) effect->breakGlass();
      else effect->explode();
    }
  });
  timeFrames(*screen, "4 bursts and 4 broken glasses:", frames);
  burst.disconnect();
  engine::resetWorld(1);
  return 0;
}

// A stand-in game for the benchmark only: it finishes, with no wrong answer,
// on its first frame, so the end-of-stage screen shows its perfect badge.
class FinishAtOnce : public sumaventura::Game {
 public:
  explicit FinishAtOnce(const sumaventura::GameArgs& args) : Game("", args) {
    addFrameScript(1, [this] { complete(); });
  }
};

sumaventura::AppShell* shellOnStage() {
  for (auto& child : engine::stage().children())
    if (auto* s = dynamic_cast<sumaventura::AppShell*>(child.get())) return s;
  return nullptr;
}

// The game's own screens, reached as a child reaches them.
int screenBench(int frames) {
  auto screen = openScreen();
  if (!screen) return 1;
  std::string dir = (std::filesystem::temp_directory_path() / "sumaventura-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  {
    drive::Driver game(drive::Options{1, dir, ""});
    while (sumaventura::currentScreen() != "title") game.command("step 1");
    timeFrames(*screen, "title screen:", frames);
    game.command("tap title_btn");
    timeFrames(*screen, "story intro:", std::min(frames, 300));
    game.command("tap saltar_btn");
    timeFrames(*screen, "main menu:", frames);
    // Map 1 dragged across, a few units a frame, so its buttons are culled.
    game.command("tap menu_btn_1");
    game.command("step 110");
    engine::input().pointerDown(683, 650);
    double x = 683;
    engine::Connection drag = engine::onEnterFrame([&x] { engine::input().pointerMove(x -= 10, 650); });
    timeFrames(*screen, "map 1 while dragged:", std::min(frames, 120), 0);
    drag.disconnect();
    engine::input().pointerUp(x, 650);

    // Stage 11 has two games and no intros; both finish at once.
    sumaventura::registerGame("sumadyu", [](const sumaventura::GameArgs& args) { return std::make_shared<FinishAtOnce>(args); });
    if (auto* shell = shellOnStage()) shell->playStage("11");
    // Into the end screen frame by frame: the burst is what is timed.
    for (int i = 0; i < 10 && sumaventura::currentScreen() != "endgame"; ++i) game.command("step 1");
    if (sumaventura::currentScreen() == "endgame")
      timeFrames(*screen, "end of stage, with the badge burst:", 30, 0);
    sumaventura::unregisterGame("sumadyu");

    // Map 2 during its scroll to stage 25, ten stages down the sea.
    if (auto* shell = shellOnStage())
      for (int id = 15; id < 25; ++id) shell->progress().setStageCompleted(std::to_string(id), false);
    game.command("key back");
    game.command("key back");
    game.command("tap menu_btn_2");
    game.command("step 1");
    timeFrames(*screen, "map 2 during its scroll:", 90, 0);

    // Stage 30's operation game (no tutorial, the number line shown) with
    // its number line flung again and again: a quick swipe every 30 frames,
    // the strip sliding on between swipes.
    game.command("key back");
    game.command("stage 30");
    game.command("step 30");
    double swipeX = 0;
    engine::Connection fling = engine::onEnterFrame([&swipeX] {
      switch (engine::clock().frame() % 30) {
        case 0: engine::input().pointerDown(swipeX = 1000, 690); break;
        case 1: case 2: case 3: engine::input().pointerMove(swipeX -= 80, 690); break;
        case 4: engine::input().pointerUp(swipeX, 690); break;
      }
    });
    timeFrames(*screen, "suma with its number line flung:", frames, 0);
    fling.disconnect();
  }
  std::printf("peak memory of the frame benchmarks: %.1f MiB\n", peakKiB() / 1024.0);
  std::filesystem::remove_all(dir);
  return 0;
}

// The child of the start-up measure: the real start of the game, then one
// drawn and flushed frame, then a byte on the pipe.
int startupChild(int fd) {
  engine::ScreenOptions o;
  o.mode = engine::WindowMode::Hidden;
  auto screen = engine::Screen::open(o);
  if (!screen) return 1;
  std::string dir = (std::filesystem::temp_directory_path() / "sumaventura-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  engine::setStoreDirectory(dir);
  engine::library().open(sumaventura::assetsDir());
  engine::library().loadAll();
  if (!sumaventura::startGame().empty()) return 1;
  engine::stepFrame();
  screen->draw(engine::stage());
  screen->finish();
  // First drawn frame, then the first drawn frame of the title screen.
  long kib = peakKiB();
  if (write(fd, &kib, sizeof kib) != sizeof kib) return 1;
  long frames = 1;
  while (sumaventura::currentScreen() != "title" && frames < 1000) {
    engine::stepFrame();
    screen->draw(engine::stage());
    ++frames;
  }
  screen->finish();
  if (write(fd, &frames, sizeof frames) != sizeof frames) return 1;
  engine::resetWorld(1);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return ec ? 1 : 0;
}

int startupBench(const char* self, int runs) {
  std::vector<double> times, titles;
  long kib = 0, titleFrames = 0;
  for (int i = 0; i < runs; ++i) {
    int p[2];
    if (pipe(p) != 0) return 1;
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      close(p[0]);
      std::string fd = std::to_string(p[1]);
      execl(self, self, "--startup-child", fd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(p[1]);
    long got = 0, frames = 0;
    bool ok = read(p[0], &got, sizeof got) == sizeof got;
    auto t1 = Clock::now();
    ok = ok && read(p[0], &frames, sizeof frames) == sizeof frames;
    auto t2 = Clock::now();
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ok) {
      std::fprintf(stderr, "start-up child failed\n");
      return 1;
    }
    times.push_back(ms(t1 - t0));
    titles.push_back(ms(t2 - t0));
    titleFrames = frames;
    kib = std::max(kib, got);
  }
  std::sort(times.begin(), times.end());
  std::sort(titles.begin(), titles.end());
  std::printf("start-up to the first drawn frame:  median %5.0f ms over %d runs (best %.0f, worst %.0f)\n",
              times[times.size() / 2], runs, times.front(), times.back());
  std::printf("start-up to the first title frame:  median %5.0f ms (%ld frames stepped without waiting; "
              "at 30 fps the loading screen shows for %.0f ms more)\n",
              titles[titles.size() / 2], titleFrames, (titleFrames - 1) * 1000.0 / 30);
  std::printf("peak memory at the first frame: %.1f MiB\n", kib / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sumaventura::configureEngine();
  if (argc == 3 && std::strcmp(argv[1], "--startup-child") == 0) return startupChild(std::atoi(argv[2]));
  int frames = 600;
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::max(10, std::atoi(argv[2]));
  if (int rc = startupBench("/proc/self/exe", 5)) return rc;
  if (int rc = frameBench(frames)) return rc;
  if (int rc = effectsBench(frames)) return rc;
  return screenBench(frames);
}
