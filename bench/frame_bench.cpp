// Frame time, start-up, idle CPU, screen changes and memory of the engine
// on the headless offscreen renderer at 1366 × 768, each beside the same
// figure of the floor program (sumaventura-floor, next to this one) measured
// in the same run: the renderer runs on every core, so absolute figures
// drift with the machine's load while their ratios hold.
//
//   sumaventura-bench            all figures
//   sumaventura-bench --frames N frames to time (default 600)
//   sumaventura-bench --changes  the floor and the screen changes only
//   sumaventura-bench --voice    the floor and the voice only
//   sumaventura-bench --startup  the floor and the start-up only
//   sumaventura-bench --walk     the game itself in a window on an X server
//                                of its own (Xvfb), walked through every map
//
// Frame time is one engine step plus drawing plus a finished GPU flush, for
// a scene of several hundred pictures, texts and filtered nodes that move
// every frame. Start-up is the time from starting a fresh process to its
// first drawn frame of the game.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/config.h"
#include "app/game.h"
#include "tools/drive/driver.h"
#include "engine/app/frame_step.h"
#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/audio/audio.h"
#include "engine/audio/espeak/espeak_speech.h"
#include "engine/audio/sdl/mixer_audio.h"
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
#include "games/suma_combo.h"
#include "games/suma_tabla.h"
#include "games/suma_choose_inverse.h"
#include "kit/effect.h"
#include "kit/kit.h"
#include "shell/app_shell.h"
#include "stages/game.h"
#include "stages/game_registry.h"

using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The floor's figures, measured first.
struct Floor {
  double startMs = 0;                     // fresh process to its first frame
  double frameMs = 0, p99Ms = 0, worstMs = 0;  // clear, present, read back a pixel
  double idleCpu = 0;                     // % of one core, showing 30 frames a second
  double peakMiB = 0;
};
Floor floorFigures;

std::string floorProgram() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "sumaventura-floor").string();
}

// Runs the floor with args; its output's numbers, and the time to its first line.
std::vector<double> runFloor(const std::string& args, double* firstLineMs = nullptr) {
  auto t0 = Clock::now();
  std::vector<double> numbers;
  FILE* out = popen((floorProgram() + " --hidden " + args).c_str(), "r");
  if (!out) return numbers;
  char line[256];
  bool first = true;
  while (std::fgets(line, sizeof line, out)) {
    if (first && firstLineMs) *firstLineMs = ms(Clock::now() - t0);
    first = false;
    std::istringstream in(line);
    for (double v; in >> v;) numbers.push_back(v);
  }
  pclose(out);
  return numbers;
}

bool measureFloor(int frames) {
  std::vector<double> starts;
  for (int i = 0; i < 5; ++i) {
    double t = 0;
    if (runFloor("--frames 1", &t).size() < 4) break;
    starts.push_back(t);
  }
  auto timed = runFloor("--frames " + std::to_string(frames));
  auto idle = runFloor("--seconds 3");
  if (starts.size() < 5 || timed.size() < 4 || idle.size() < 3) {
    std::fprintf(stderr, "the floor program (%s) did not run\n", floorProgram().c_str());
    return false;
  }
  std::sort(starts.begin(), starts.end());
  floorFigures = {starts[2], timed[1], timed[2], timed[3], idle[1], idle[2]};
  std::printf("floor (a window cleared and shown by the same renderer):\n");
  std::printf("  start-up to the first frame: median %.0f ms over 5 runs\n", floorFigures.startMs);
  std::printf("  frame: median %.2f ms, p99 %.2f ms, worst %.2f ms (%d frames)\n", floorFigures.frameMs,
              floorFigures.p99Ms, floorFigures.worstMs, frames);
  std::printf("  CPU at 30 frames a second: %.1f %% of a core; peak memory %.1f MiB\n", floorFigures.idleCpu,
              floorFigures.peakMiB);
  return true;
}

double ratio(double value, double floor) { return floor > 0 ? value / floor : 0; }

// The value q of the way up the sorted values (p99: q = 0.99).
double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(v.size() * q)) - (q > 0 ? 1 : 0))];
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Resident memory now.
double residentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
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

// ambientEvery: as ScreenOptions; rasterCache: where rasters are kept
// between runs (none when empty).
std::unique_ptr<engine::Screen> openScreen(int ambientEvery = 1, const std::filesystem::path& rasterCache = {}) {
  engine::ScreenOptions o;
  o.mode = engine::WindowMode::Hidden;
  o.vsync = false;
  o.ambientEvery = ambientEvery;
  o.rasterCache = rasterCache;
  return engine::Screen::open(o);
}

// The screen, with every asset loaded and the kit's classes registered.
std::unique_ptr<engine::Screen> openScreenWithAssets() {
  auto screen = openScreen();
  if (!screen) return nullptr;
  engine::library().open(sumaventura::assetsDir());
  engine::library().loadAll();
  sumaventura::registerKitClasses();
  return screen;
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
  double p99 = percentile(times, 0.99);
  std::printf("%-36s median %6.2f ms, p99 %6.2f ms, worst %6.2f ms (%zu frames); x floor %.1f / %.1f / %.1f\n",
              what, median, p99, times.back(), times.size(), ratio(median, floorFigures.frameMs),
              ratio(p99, floorFigures.frameMs), ratio(times.back(), floorFigures.frameMs));
}

// The CPU the whole process (renderer threads included) uses over a few
// seconds of the real loop's pacing: a step and a draw 30 times a second.
void idleCpu(engine::Screen& screen, const char* what, double seconds = 3) {
  int presented = screen.stats().framesPresented;
  double pixels = 0;
  double cpu0 = cpuSeconds();
  auto t0 = Clock::now();
  for (int frame = 1; ms(Clock::now() - t0) < seconds * 1000; ++frame) {
    engine::stepFrame();
    if (screen.draw(engine::stage())) pixels += double(screen.stats().pixelsDrawn);
    std::this_thread::sleep_until(t0 + std::chrono::microseconds(frame * 1000000 / engine::kFrameRate));
  }
  double cpu = (cpuSeconds() - cpu0) * 1e5 / ms(Clock::now() - t0);
  int shown = screen.stats().framesPresented - presented;
  std::printf("%-36s CPU %5.1f %% of a core (floor %.1f %%, x %.2f), %d frames presented in %.0f s, "
              "%.0f %% of the window drawn in each; resident %.1f MiB (floor + %.1f)\n",
              what, cpu, floorFigures.idleCpu, ratio(cpu, floorFigures.idleCpu), shown, seconds,
              shown ? 100 * pixels / shown / (engine::kStageWidth * engine::kStageHeight) : 0.0, residentMiB(),
              residentMiB() - floorFigures.peakMiB);
}

// The same screen once its decoration has come to rest: frames stepped and
// drawn until input has been quiet for engine::kQuietSeconds, then measured.
void restingCpu(engine::Screen& screen, const char* what) {
  while (!engine::input().quiet()) {
    engine::stepFrame();
    screen.draw(engine::stage());
  }
  idleCpu(screen, what);
}

// The frames that follow a command that changes screens, the command's own
// time counted in the first; the worst of them is what a child could see.
void timeChange(engine::Screen& screen, drive::Driver& game, const char* what, const std::string& command,
                int frames = 60) {
  std::vector<double> times, steps;
  auto t0 = Clock::now();
  game.command(command);
  double commandMs = ms(Clock::now() - t0);
  for (int i = 0; i < frames; ++i) {
    auto t = Clock::now();
    engine::stepFrame();
    steps.push_back(ms(Clock::now() - t) + (i == 0 ? commandMs : 0));
    screen.draw(engine::stage());
    screen.finish();
    times.push_back(ms(Clock::now() - t) + (i == 0 ? commandMs : 0));
  }
  auto worst = std::max_element(times.begin(), times.end());
  auto at = worst - times.begin();
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  double median = sorted[sorted.size() / 2];
  double p99 = percentile(sorted, 0.99);
  std::printf("%-36s first %6.1f, median %5.1f, p99 %6.1f, worst %6.1f ms (x floor %.0f / %.1f / %.0f / %.0f; "
              "worst is frame %d of %d: tap and step %.1f, drawing %.1f) -> %s\n",
              what, times[0], median, p99, *worst, ratio(times[0], floorFigures.frameMs),
              ratio(median, floorFigures.frameMs), ratio(p99, floorFigures.frameMs),
              ratio(*worst, floorFigures.frameMs), static_cast<int>(at) + 1, frames, steps[at], *worst - steps[at],
              sumaventura::currentScreen().c_str());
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
  auto screen = openScreenWithAssets();
  if (!screen) return 1;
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

// The longest half chain of the catalogue's range (from 98, 23 cells)
// sliding on under its window, cell after cell, and built again at its end.
int tableBench(int frames) {
  auto screen = openScreenWithAssets();
  if (!screen) return 1;
  auto game = std::make_shared<sumaventura::SumaTabla>(
      sumaventura::GameArgs{"1|[49:49]x2|alt|0|0|99|nr|mit", "Practicamos las mitades", {}, "sumatabla"});
  engine::stage().addChild(game);
  std::printf("half chain from %d: %zu cells\n", game->sum_a, game->sum_b.size());
  engine::Connection slide = engine::onEnterFrame([&game] {
    if (game->sliding()) return;
    if (game->t_index + game->avance > game->end_index) game->renderSuma();
    else game->nextQuestion();
  });
  timeFrames(*screen, "addition table sliding:", frames);
  slide.disconnect();
  engine::resetWorld(1);
  return 0;
}

// The make-the-target board of twelve tiles, a tile ticked or shaken
// every second (the ticks stay, as in play); a new board once every target
// tile is ticked.
int tileBoardBench(int frames) {
  auto screen = openScreenWithAssets();
  if (!screen) return 1;
  std::shared_ptr<sumaventura::SumaChooseInverse> board;
  auto newBoard = [&board] {
    if (board) engine::stage().removeChild(board.get());
    board = std::make_shared<sumaventura::SumaChooseInverse>(
        sumaventura::GameArgs{"12|[1:9]|[1:9]|0|10", "¿Cuánto falta para llegar a 10?", {}, "sumachooseinverse"});
    engine::stage().addChild(board);
  };
  newBoard();
  bool tick = true;
  engine::Connection taps = engine::onEnterFrame([&] {
    if (engine::clock().frame() % 30) return;
    if (board->completed()) newBoard();
    for (int i = 0; i < sumaventura::TileBoard::kCells; ++i) {
      if (board->board.used_numbers.size() <= static_cast<size_t>(i) || board->board.used_numbers[i]) continue;
      if (board->makesTarget(i) != tick) continue;
      board->checkAnswer(i);
      break;
    }
    tick = !tick;
  });
  timeFrames(*screen, "12 tiles, one ticked or shaken a second:", frames);
  taps.disconnect();
  board.reset();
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

    // Stage 19's count-and-add game on its widest line, 59 + 39 in bundles
    // and sticks, answered right every second: a burst over the sum's box
    // and a new line of pictures.
    sumaventura::registerGame("sumacombo", [](const sumaventura::GameArgs& args) -> sumaventura::GamePtr {
      sumaventura::GameArgs widest = args;
      widest.parameters = "1000|[59:59]|[39:39]|ii1|0|99";
      return std::make_shared<sumaventura::SumaCombo>(widest);
    });
    game.command("key back");
    game.command("stage 19");
    game.command("step 30");
    std::weak_ptr<sumaventura::SumaCombo> combo;
    if (auto* shell = shellOnStage()) combo = shell->gameContainer().getChild<sumaventura::SumaCombo>("game");
    engine::Connection answer = engine::onEnterFrame([&combo] {
      auto g = combo.lock();
      if (!g || engine::clock().frame() % 30 || g->busy()) return;
      const int numbers[3] = {g->sum_a, g->sum_b, g->sum_a + g->sum_b};
      for (int j = 0; j < 3; ++j)
        if (auto f = g->number(j)) f->setText(std::to_string(numbers[j]));
      g->checkAnswer();
    });
    if (combo.lock()) timeFrames(*screen, "sumacombo 59 + 39, a burst a second:", frames, 0);
    answer.disconnect();
    sumaventura::unregisterGame("sumacombo");
    // Stage 32's subtraction table with the hundred table open: a start,
    // then a new end tapped every second, so the whole way is coloured anew.
    game.command("key back");
    game.command("stage 32");
    game.command("step 2");
    game.command("intro skip");
    game.command("step 5");
    game.command("tap gameContainer.game.btn_tabla100");
    game.command("step 12");
    int end = 0;
    engine::Connection taps = engine::onEnterFrame([&end] {
      if (engine::clock().frame() % 30) return;
      // Tile n's centre: the grid from (168, 54), 65 a tile.
      int n = end++ == 0 ? 23 : 1 + (end * 37) % 100;
      double x = 168 + 65 * ((n - 1) % 10) + 32, y = 54 + 65 * ((n - 1) / 10) + 32;
      engine::input().pointerDown(x, y);
      engine::input().pointerUp(x, y);
    });
    timeFrames(*screen, "restatabla with its hundred table:", frames, 0);
    taps.disconnect();
  }
  std::printf("peak memory of the frame benchmarks: %.1f MiB (floor + %.1f MiB)\n", peakKiB() / 1024.0,
              peakKiB() / 1024.0 - floorFigures.peakMiB);
  std::filesystem::remove_all(dir);
  return 0;
}

// A fresh game in a temporary save folder, with the real sound backend on
// the dummy driver (tunes decoded as on a device), for `body`. With a raster
// cache folder, as the game runs: the first run fills it, a second start
// reads it.
int withGameAndMixer(const std::function<void(engine::Screen&, drive::Driver&)>& body,
                     const std::filesystem::path& rasterCache = {}) {
  // Decoration shown as the game's window shows it.
  auto screen = openScreen(engine::kGameAmbientEvery, rasterCache);
  if (!screen) return 1;
  std::string dir = (std::filesystem::temp_directory_path() / "sumaventura-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  {
    drive::Driver game(drive::Options{1, dir, ""});
    if (auto mixer = engine::makeMixerAudio()) engine::setAudio(std::move(mixer));
    else std::printf("(no mixer on the dummy driver: sounds recorded only)\n");
    body(*screen, game);
    engine::resetWorld(1);
  }
  std::filesystem::remove_all(dir);
  return 0;
}

// Screen changes as a child makes them, then idle CPU on still and
// animated screens.
int changeBench(const std::filesystem::path& rasterCache = {}) {
  return withGameAndMixer([&rasterCache](engine::Screen& screen, drive::Driver& game) {
    while (sumaventura::currentScreen() != "title") {
      engine::stepFrame();
      screen.draw(engine::stage());
    }
    for (int i = 0; i < 30; ++i) {
      engine::stepFrame();
      screen.draw(engine::stage());
    }
    idleCpu(screen, "idle, title screen (animated):");
    restingCpu(screen, "idle, title screen (pieces at rest):");
    timeChange(screen, game, "title -> story:", "tap title_btn");
    timeChange(screen, game, "story -> menu:", "tap saltar_btn");
    idleCpu(screen, "idle, main menu (pieces floating):");
    restingCpu(screen, "idle, main menu (at rest):");
    timeChange(screen, game, "menu -> map 1 (and its scroll):", "tap menu_btn_1", 150);
    timeChange(screen, game, "map 1 -> stage 1:", "tap stage_1", 90);
    timeChange(screen, game, "stage 1's tutorial -> its game:", "intro skip", 90);
    idleCpu(screen, "idle, a game waiting for an answer:");
    timeChange(screen, game, "game -> map 1:", "key back", 150);
    timeChange(screen, game, "map 1 -> menu:", "key back");
    timeChange(screen, game, "menu -> map 2 (and its scroll):", "tap menu_btn_2", 150);
    timeChange(screen, game, "map 2 -> menu:", "key back");
    timeChange(screen, game, "menu -> options:", "tap btn_p");
    timeChange(screen, game, "options -> statistics:", "tap stats_btn");
    idleCpu(screen, "idle, statistics (cards rocking):");
    restingCpu(screen, "idle, statistics (at rest):");
    std::printf("decoded sound held at the end: %.1f MiB\n", engine::audio().residentBytes() / 1048576.0);
    if (!rasterCache.empty())
      std::printf("rasters read from the raster cache: %d; rasterised while drawing: %d\n",
                  screen.stats().rastersFromDisk, screen.stats().rasterisedInDraw);
  }, rasterCache);
}

// Steps and draws frames as the game's loop does, without its pacing.
void runFrames(engine::Screen& screen, int frames) {
  for (int i = 0; i < frames; ++i) {
    engine::stepFrame();
    screen.draw(engine::stage());
  }
}

void printResident(engine::Screen& screen, const char* what) {
  double mib = residentMiB();
  std::printf("%-36s resident %6.1f MiB (floor + %5.1f, x floor %.2f); rasters held %5.1f MiB\n", what, mib,
              mib - floorFigures.peakMiB, ratio(mib, floorFigures.peakMiB), screen.stats().textureBytes / 1048576.0);
}

// Resident memory on the title, a game, and after the first stage of every
// map played a little, as a child walks from map to map: what each screen
// holds, and whether it grows with the screens seen before.
int memoryBench() {
  return withGameAndMixer([](engine::Screen& screen, drive::Driver& game) {
    while (sumaventura::currentScreen() != "title") runFrames(screen, 1);
    runFrames(screen, 90);
    printResident(screen, "title screen:");
    std::vector<double> after;
    int first = 0;
    for (int map = 0; map < sumaventura::kMapCount; ++map) {
      game.command("stage " + std::to_string(first));
      first += sumaventura::defaultLayout()[map];
      runFrames(screen, 45);
      game.command("intro skip");
      runFrames(screen, 45);
      for (int i = 0; i < 3; ++i) {
        game.command("answer right");
        runFrames(screen, 60);
      }
      std::string what = "map " + std::to_string(map + 1) + ", its first stage played:";
      printResident(screen, what.c_str());
      after.push_back(residentMiB());
    }
    game.command("key back");
    runFrames(screen, 60);
    printResident(screen, "back on the last map:");
    auto [low, high] = std::minmax_element(after.begin(), after.end());
    std::printf("over the six maps' stages: %.1f to %.1f MiB, last / first %.3f\n", *low, *high,
                ratio(after.back(), after.front()));
    std::printf("decoded sound held at the end: %.1f MiB\n", engine::audio().residentBytes() / 1048576.0);
  });
}

// The screen changes of a first start, then of a second start on the
// raster cache folder the first one filled.
int changesTwice() {
  std::string cache = (std::filesystem::temp_directory_path() / "sumaventura-bench-rasters-XXXXXX").string();
  if (!mkdtemp(cache.data())) return 1;
  std::printf("first start (an empty raster cache):\n");
  int rc = changeBench(cache);
  std::printf("second start (the raster cache the first start filled):\n");
  if (rc == 0) rc = changeBench(cache);
  std::filesystem::remove_all(cache);
  return rc;
}

// The voice on a game screen: the time from a question's change (the
// game's PREGUNTA, read aloud at once) to its samples on a mixer channel,
// and the frames while it reads against the same frames silent.
int voiceBench(int frames) {
  return withGameAndMixer([frames](engine::Screen& screen, drive::Driver& game) {
    auto owned = std::make_unique<engine::EspeakSpeech>(sumaventura::appOptions().voice);
    engine::EspeakSpeech* voice = owned.get();
    engine::setSpeech(std::move(owned));
    game.command("stage 20");
    game.command("step 30");
    if (!voice->settle(10)) std::printf("(the voice did not start within 10 s)\n");
    // Questions changed by right answers: the frame that reads one, then
    // the wait, polled, until its samples play; in the game loop they
    // start at the next frame's update after that.
    std::vector<double> waits, handoffs;
    Clock::time_point asked;
    engine::Connection pregunta;
    for (int q = 0; q < 16 && sumaventura::currentScreen() == "game"; ++q) {
      voice->stop();
      asked = {};
      // The shell reads the new question as the game tells of it, before this listener.
      if (auto* shell = shellOnStage())
        if (auto g = shell->gameContainer().getChild<sumaventura::Game>("game"))
          pregunta = g->on(sumaventura::Game::kPregunta, [&asked] { asked = Clock::now(); });
      if (!game.command("answer right").value("ok", false)) {
        game.command("step 10");
        continue;
      }
      for (int i = 0; i < 120 && !voice->speaking(); ++i) {
        engine::stepFrame();
        screen.draw(engine::stage());
      }
      // A new game's first reading comes a frame after it starts, not with a PREGUNTA.
      if (!voice->speaking() || asked == Clock::time_point{}) continue;
      double handoff = 0;
      while (!voice->sounding() && ms(Clock::now() - asked) < 2000) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        auto u = Clock::now();
        voice->update();
        handoff = ms(Clock::now() - u);
      }
      if (voice->sounding()) {
        waits.push_back(ms(Clock::now() - asked));
        handoffs.push_back(handoff);
      }
    }
    std::sort(waits.begin(), waits.end());
    std::sort(handoffs.begin(), handoffs.end());
    if (waits.empty()) {
      std::printf("question change -> its first sample: no question was read aloud\n");
    } else {
      std::printf("%-36s median %6.2f ms, worst %6.2f ms (%zu questions: the rest of that frame, the synthesis, the "
                  "update that plays it)\n",
                  "question change -> its first sample:", waits[waits.size() / 2], waits.back(), waits.size());
      std::printf("%-36s median %6.2f ms, worst %6.2f ms (the update that hands the samples to the mixer)\n",
                  "  of which on the main thread:", handoffs[handoffs.size() / 2], handoffs.back());
    }
    // The same game screen with its speaker button tapped every 45 frames,
    // voice off and then on (each reading replacing the one before, so
    // frames carry syntheses starting, samples arriving and samples playing).
    engine::Connection reread = engine::onEnterFrame([&game] {
      if (engine::clock().frame() % 45 == 0) game.command("tap speaker_btn");
    });
    voice->setEnabled(false);
    timeFrames(screen, "game screen, voice off:", frames);
    voice->setEnabled(true);
    timeFrames(screen, "game screen, reading aloud:", frames);
    reread.disconnect();
  });
}

// The child of the start-up measure: the real start of the game (its
// assets read over the loading screen's frames), then one drawn and flushed
// frame, then a byte on the pipe.
int startupChild(int fd, const char* rasterCache) {
  engine::ScreenOptions o;
  o.mode = engine::WindowMode::Hidden;
  o.rasterCache = rasterCache;
  auto screen = engine::Screen::open(o);
  if (!screen) return 1;
  std::string dir = (std::filesystem::temp_directory_path() / "sumaventura-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  engine::setStoreDirectory(dir);
  engine::library().open(sumaventura::assetsDir());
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

// Fresh processes started one after the other on one raster cache folder:
// the first fills it, the others start as a second start does.
int startupBench(const char* self, int runs) {
  std::string cache = (std::filesystem::temp_directory_path() / "sumaventura-bench-rasters-XXXXXX").string();
  if (!mkdtemp(cache.data())) return 1;
  std::vector<double> times, titles;
  long kib = 0, titleFrames = 0;
  double firstTitle = 0;
  for (int i = 0; i <= runs; ++i) {
    int p[2];
    if (pipe(p) != 0) return 1;
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      close(p[0]);
      std::string fd = std::to_string(p[1]);
      execl(self, self, "--startup-child", fd.c_str(), cache.c_str(), static_cast<char*>(nullptr));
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
    if (i == 0) {
      firstTitle = ms(t2 - t0);
      continue;
    }
    times.push_back(ms(t1 - t0));
    titles.push_back(ms(t2 - t0));
    titleFrames = frames;
    kib = std::max(kib, got);
  }
  std::sort(times.begin(), times.end());
  std::sort(titles.begin(), titles.end());
  std::printf("start-up to the first drawn frame:  median %5.0f ms over %d runs (best %.0f, worst %.0f); x floor %.2f\n",
              times[times.size() / 2], runs, times.front(), times.back(),
              ratio(times[times.size() / 2], floorFigures.startMs));
  std::printf("start-up to the first title frame:  median %5.0f ms (%ld frames stepped without waiting, the "
              "assets read over them; at 30 fps the loading screen shows for %.0f ms more)\n",
              titles[titles.size() / 2], titleFrames, (titleFrames - 1) * 1000.0 / 30);
  std::printf("start-up to the first title frame, the very first start (nothing in the raster cache): %.0f ms\n",
              firstTitle);
  std::printf("peak memory at the first frame: %.1f MiB (floor + %.1f MiB)\n", kib / 1024.0,
              kib / 1024.0 - floorFigures.peakMiB);
  std::filesystem::remove_all(cache);
  return 0;
}

// ---------------------------------------------------------------------------
// The walk: the game itself, its own loop and pacing, in a real window on an
// X server of its own (Xvfb, 1366 x 768, no window manager), walked as a
// child walks it by clicks pushed into SDL's queue: title, story, menu,
// every map and a stage of each, options and statistics. Each change's
// frames are timed as the loop runs them; on still screens the game's CPU
// and the X server's are read from /proc, beside the floor's in the same
// server.

// CPU seconds a process has used, all its threads together.
double processCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  // Fields from the third (the state); the 14th and 15th are the times.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}


class Walk {
 public:
  Walk(pid_t xServer, Clock::time_point started) : x_(xServer), started_(started) { plan(); }

  void frame(double workMs, bool shown) {
    ++frame_;
    if (shown) ++shown_;
    if (firstShownMs_ < 0 && shown) {
      firstShownMs_ = ms(Clock::now() - started_);
      std::printf("first drawn frame:                   %6.0f ms after start\n", firstShownMs_);
    }
    if (titleMs_ < 0 && shown && sumaventura::currentScreen() == "title") {
      titleMs_ = ms(Clock::now() - started_);
      std::printf("title drawn:                         %6.0f ms after start\n", titleMs_);
    }
    if (timing_ > 0) {
      times_.push_back(workMs);
      if (--timing_ == 0) reportChange();
      return;
    }
    if (idleUntil_ > Clock::now()) return;
    if (idleUntil_ != Clock::time_point{}) reportIdle();
    if (next_ == steps_.size()) {
      std::printf("resident memory at the end of the walk: %.1f MiB\n", residentMiB());
      engine::requestQuit();
      return;
    }
    Step& step = steps_[next_];
    if (step.ready && !step.ready()) {
      if (++waited_ < 30 * 20) return;
      std::printf("%-36s not reached in 20 s (on %s): the walk stops\n", step.label.c_str(),
                  sumaventura::currentScreen().c_str());
      engine::requestQuit();
      return;
    }
    waited_ = 0;
    ++next_;
    label_ = step.label;
    if (step.act) step.act();
    if (step.frames > 0) {
      timing_ = step.frames;
      times_.clear();
    } else if (step.idleSeconds > 0) {
      idleCpu0_ = processCpuSeconds(getpid());
      xCpu0_ = processCpuSeconds(x_);
      shown0_ = shown_;
      idle0_ = Clock::now();
      idleUntil_ = idle0_ + std::chrono::milliseconds(static_cast<int>(step.idleSeconds * 1000));
    }
  }

 private:
  struct Step {
    std::string label;
    std::function<bool()> ready;  // waited for before acting
    std::function<void()> act;
    int frames = 0;              // frames timed after acting
    double idleSeconds = 0;      // or seconds of CPU read, no input
  };

  static bool on(const std::string& screen) { return sumaventura::currentScreen() == screen; }

  // A click where a child would tap the node, in the window's points.
  static void click(const std::string& name) {
    auto node = drive::Driver::resolve(name);
    auto box = node ? node->boundsIn(nullptr) : std::nullopt;
    if (!box || box->empty()) {
      std::printf("(no %s to click)\n", name.c_str());
      return;
    }
    SDL_Window* window = SDL_GetWindowFromID(1);
    int w = engine::kStageWidth, h = engine::kStageHeight;
    if (window) SDL_GetWindowSize(window, &w, &h);
    double scale = std::min(double(w) / engine::kStageWidth, double(h) / engine::kStageHeight);
    double x = (w - engine::kStageWidth * scale) / 2 + (box->x + box->width / 2) * scale;
    double y = (h - engine::kStageHeight * scale) / 2 + (box->y + box->height / 2) * scale;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = window ? SDL_GetWindowID(window) : 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<int>(std::lround(x));
      e.button.y = static_cast<int>(std::lround(y));
      SDL_PushEvent(&e);
    }
  }

  static void back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
  }

  void change(const std::string& label, std::function<bool()> ready, std::function<void()> act, int frames) {
    steps_.push_back({label, std::move(ready), std::move(act), frames, 0});
  }
  void idle(const std::string& label, double seconds = 5) { steps_.push_back({label, nullptr, nullptr, 0, seconds}); }
  // A screen just arrived, then once its decoration has come to rest.
  void idleThenAtRest(const std::string& screen) {
    idle("idle, " + screen + " (just arrived)");
    idle("", 10);
    idle("idle, " + screen + " (15 s without input)");
  }

  void plan() {
    auto screenIs = [](const char* s) { return [s] { return on(s); }; };
    steps_.push_back({"", [] { return on("title"); }, nullptr, 30, 0});  // the title settles
    idle("idle, title (animated)");
    change("title -> story", screenIs("title"), [] { click("title_btn"); }, 60);
    change("story -> menu", screenIs("intro"), [] { click("saltar_btn"); }, 60);
    idleThenAtRest("menu");
    const std::pair<int, const char*> maps[] = {{1, "stage_1"}, {2, "stage_15"}, {3, "stage_30"},
                                                {4, "stage_36"}, {5, "stage_39"}, {6, "stage_42"}};
    for (auto [map, stage] : maps) {
      std::string m = std::to_string(map), mapScreen = "map_" + m, button = "menu_btn_" + m, s = stage;
      change("menu -> map " + m, screenIs("menu"), [button] { click(button); }, 150);
      change("map " + m + " -> " + s, [mapScreen] { return on(mapScreen); }, [s] { click(s); }, 90);
      // A tutorial first, when the stage has one: skipped as a child skips it.
      change("  tutorial -> its game", nullptr, [] {
        if (auto skip = drive::Driver::resolve("saltar_btn"); skip && skip->reallyVisible()) click("saltar_btn");
        else if (auto intro = drive::Driver::resolve("salta_intro"); intro && intro->reallyVisible()) click("salta_intro");
      }, 60);
      idle("idle, " + s + "'s game waiting");
      change("game -> map " + m, screenIs("game"), back, 90);
      change("map " + m + " -> menu", [mapScreen] { return on(mapScreen); }, back, 60);
    }
    idle("idle, menu after every map");
    change("menu -> options", screenIs("menu"), [] { click("btn_p"); }, 60);
    change("options -> statistics", screenIs("options"), [] { click("stats_btn"); }, 60);
    idleThenAtRest("statistics");
  }

  void reportChange() {
    if (label_.empty()) return;
    double median = percentile(times_, 0.5), p99 = percentile(times_, 0.99);
    auto over = std::count_if(times_.begin(), times_.end(), [](double t) { return t > 1000.0 / 30; });
    std::vector<double> after(times_.begin() + 1, times_.end());
    auto worst = std::max_element(times_.begin(), times_.end());
    std::printf("%-36s first %6.1f, median %5.1f, p99 %6.1f, worst %6.1f ms (frame %ld); after the first: median "
                "%5.1f, p99 %6.1f (x %.1f); %ld of %zu frames over 33 ms -> %s\n",
                label_.c_str(), times_[0], median, p99, *worst, static_cast<long>(worst - times_.begin()) + 1,
                percentile(after, 0.5), percentile(after, 0.99),
                ratio(percentile(after, 0.99), percentile(after, 0.5)), static_cast<long>(over), times_.size(),
                sumaventura::currentScreen().c_str());
  }

  void reportIdle() {
    double wall = std::chrono::duration<double>(Clock::now() - idle0_).count();
    idleUntil_ = {};
    if (label_.empty()) return;
    double own = 100 * (processCpuSeconds(getpid()) - idleCpu0_) / wall;
    double x = 100 * (processCpuSeconds(x_) - xCpu0_) / wall;
    std::printf("%-36s CPU %5.1f %% + X %4.1f %% (floor %.1f %% + %.1f %%), %d frames shown in %.0f s; "
                "resident %.1f MiB (floor + %.1f)\n",
                label_.c_str(), own, x, windowFloor.own, windowFloor.x, shown_ - shown0_, wall, residentMiB(),
                residentMiB() - windowFloor.peakMiB);
  }

 public:
  // The floor's figures in a window of the same server, given by the parent.
  struct WindowFloor {
    double own = 0, x = 0, peakMiB = 0;
  } windowFloor;

 private:
  pid_t x_;
  Clock::time_point started_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int frame_ = 0, shown_ = 0, shown0_ = 0, timing_ = 0, waited_ = 0;
  std::string label_;
  std::vector<double> times_;
  Clock::time_point idle0_{}, idleUntil_{};
  double idleCpu0_ = 0, xCpu0_ = 0;
  double firstShownMs_ = -1, titleMs_ = -1;
};

// One start of the game in the walk: argv holds the X server's pid and the
// floor's own CPU, X CPU and peak memory.
int walkChild(char** argv, Clock::time_point started) {
  Walk walk(static_cast<pid_t>(std::atol(argv[2])), started);
  walk.windowFloor = {std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5])};
  engine::AppOptions options = sumaventura::appOptions();
  options.onFrame = [&walk](double workMs, bool shown) { walk.frame(workMs, shown); };
  int rc = engine::Application().run(options, [] { return sumaventura::startGame(); });
  std::fflush(stdout);
  return rc;
}

// An X server of our own on a free display; its pid, or -1.
pid_t startXServer(std::string& display) {
  for (int n = 90; n < 130; ++n) {
    if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    display = ":" + std::to_string(n);
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return pid;
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return -1;
}

// The floor in a window of the same server for 5 s: its own CPU, the X
// server's meanwhile, its first frame and peak memory.
Walk::WindowFloor windowFloor(pid_t x) {
  double x0 = processCpuSeconds(x);
  auto t0 = Clock::now();
  FILE* out = popen((floorProgram() + " --seconds 5").c_str(), "r");
  std::vector<double> numbers;
  if (out) {
    char line[256];
    while (std::fgets(line, sizeof line, out)) numbers.push_back(std::atof(line));
    pclose(out);
  }
  double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  if (numbers.size() < 3) {
    std::printf("the floor did not run in the window\n");
    return {};
  }
  Walk::WindowFloor f{numbers[1], 100 * (processCpuSeconds(x) - x0) / wall, numbers[2]};
  std::printf("floor in a window: first frame %.0f ms, CPU %.1f %% + X %.1f %%, peak memory %.1f MiB\n",
              numbers[0], f.own, f.x, f.peakMiB);
  return f;
}

int walkBench(const char* self) {
  std::string display;
  pid_t x = startXServer(display);
  if (x < 0) {
    std::printf("the walk needs Xvfb, which did not start\n");
    return 1;
  }
  setenv("DISPLAY", display.c_str(), 1);
  std::string home = (std::filesystem::temp_directory_path() / "sumaventura-walk-XXXXXX").string();
  int rc = mkdtemp(home.data()) ? 0 : 1;
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
  Walk::WindowFloor floor = windowFloor(x);
  for (const char* start : {"first start (an empty raster cache)", "second start (the raster cache filled)"}) {
    if (rc) break;
    std::printf("%s:\n", start);
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
      std::string xs = std::to_string(x), own = std::to_string(floor.own), xf = std::to_string(floor.x),
                  peak = std::to_string(floor.peakMiB);
      execl(self, self, "--walk-child", xs.c_str(), own.c_str(), xf.c_str(), peak.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) rc = 1;
  }
  windowFloor(x);
  kill(x, SIGTERM);
  waitpid(x, nullptr, 0);
  std::filesystem::remove_all(home);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  auto started = Clock::now();
  // Line by line: the walk's two processes share standard output.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc == 6 && std::strcmp(argv[1], "--walk-child") == 0) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sumaventura::configureEngine();
    return walkChild(argv, started);
  }
  if (argc == 2 && std::strcmp(argv[1], "--walk") == 0) return walkBench("/proc/self/exe");
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sumaventura::configureEngine();
  if (argc == 4 && std::strcmp(argv[1], "--startup-child") == 0) return startupChild(std::atoi(argv[2]), argv[3]);
  int frames = 600;
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::max(10, std::atoi(argv[2]));
  if (!measureFloor(frames)) return 1;
  if (argc == 2 && std::strcmp(argv[1], "--changes") == 0) return changesTwice();
  if (argc == 2 && std::strcmp(argv[1], "--voice") == 0) return voiceBench(frames);
  if (argc == 2 && std::strcmp(argv[1], "--startup") == 0) return startupBench("/proc/self/exe", 5);
  if (argc == 2 && std::strcmp(argv[1], "--memory") == 0) return memoryBench();
  if (int rc = startupBench("/proc/self/exe", 5)) return rc;
  if (int rc = changesTwice()) return rc;
  if (int rc = memoryBench()) return rc;
  if (int rc = voiceBench(frames)) return rc;
  if (int rc = frameBench(frames)) return rc;
  if (int rc = effectsBench(frames)) return rc;
  if (int rc = tableBench(frames)) return rc;
  if (int rc = tileBoardBench(frames)) return rc;
  return screenBench(frames);
}
