// The game's window on a real X server (a private Xvfb): what the X window
// shows after a frame drawn and shown only where things changed, read back
// through X itself, against the same frame drawn and shown whole.

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display/container.h"
#include "engine/display/filters.h"
#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/render/screen.h"
#include "tests/engine/window/x_window.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

std::string findXvfb() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    auto candidate = std::filesystem::path(dir) / "Xvfb";
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// An X server of its own, for as long as it lives.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
      problem_ = "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execl(findXvfb().c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      problem_ = "Xvfb did not start";
      return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  bool running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  std::string display_, problem_;
};

std::vector<uint32_t> rgbOf(const Image& img) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    out.push_back(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
  return out;
}

std::shared_ptr<Shape> box(Rect r, uint32_t color) { return std::make_shared<Shape>(r, color); }

struct Scene {
  std::shared_ptr<Shape> red, blue;
  std::shared_ptr<Container> group;
  std::shared_ptr<TextField> text;
};

Scene makeScene() {
  Scene s;
  stage().addChild(box({0, 0, kStageWidth, kStageHeight}, 0x30A050));
  s.red = box({200, 200, 120, 80}, 0xFF0000);
  s.blue = box({260, 240, 120, 80}, 0x0000FF);
  s.blue->alpha = 0.6;
  stage().addChild(s.red);
  stage().addChild(s.blue);
  s.group = std::make_shared<Container>();
  s.group->addChild(box({0, 0, 40, 40}, 0xFF0000));
  s.group->x = 700;
  s.group->y = 400;
  s.group->filters = {GlowFilter{}};
  stage().addChild(s.group);
  TextFormat f;
  f.size = 60;
  s.text = std::make_shared<TextField>("WW", f, Rect{0, 0, 300, 100});
  s.text->x = 100;
  s.text->y = 500;
  stage().addChild(s.text);
  return s;
}

// How frames reach the window: the renderer asked for, and what the log
// says of it once the window opens.
struct Drawing {
  const char* renderer;
  const char* logged;
};
const Drawing kDrawings[] = {
    // Without a GPU, SDL's software renderer into the window's own pixels.
    {"software", "drawn by the processor into the window's pixels"},
    // Xvfb's OpenGL is drawn in software: the window's own back buffer,
    // not the frame texture.
    {"opengl", "drawn in the window's back buffer"},
};

// The window the screen opened (its only one).
SDL_Window* openWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// Each test runs in a child process (a death test's) with an X server of
// its own: SDL's video, once started, stays on the display it opened, and
// what the X and D-Bus libraries keep at exit is none of this test's.
class X11WindowTest : public testing_support::EngineTest, public testing::WithParamInterface<Drawing> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (findXvfb().empty()) GTEST_SKIP() << "no Xvfb binary on PATH: the real window is not tested";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  // The child's failures are printed by it and fail the test.
  // `before` runs on the new server before the window opens.
  void inWindow(const std::function<void()>& body, const std::function<void()>& before = {}) {
    EXPECT_EXIT(runInChild(body, before), testing::ExitedWithCode(0), "");
  }
  std::vector<uint32_t> shown() { return testing_support::xWindowPixels(window); }

  ScreenOptions options;
  std::unique_ptr<Screen> screen;
  SDL_Window* window = nullptr;
  int width = 0, height = 0;

 private:
  void open() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", GetParam().renderer, 1);
    options.vsync = false;
    testing_support::LogCapture log;
    screen = Screen::open(options);
    ASSERT_TRUE(screen) << "no window on the X server";
    ASSERT_EQ(log.count(GetParam().logged), 1) << log.text();
    window = openWindow();
    ASSERT_NE(window, nullptr);
    SDL_GetWindowSize(window, &width, &height);
  }
  [[noreturn]] void runInChild(const std::function<void()>& body, const std::function<void()>& before) {
    {
      Xvfb server;
      if (!server.running()) ADD_FAILURE() << server.problem();
      else if (before) before();
      if (!HasFailure()) open();
      if (!HasFailure()) body();
      screen.reset();
    }
    std::fflush(nullptr);
    _exit(HasFailure() ? 1 : 0);
  }
};

TEST_P(X11WindowTest, AFrameShownOnlyWhereThingsChangedLooksLikeOneShownWhole) {
  const struct {
    const char* what;
    std::function<void(Scene&)> change;
  } kChanges[] = {
      {"a box moved a little", [](Scene& s) { s.red->x += 3; }},
      {"a box moved far", [](Scene& s) { s.red->x += 500; }},
      {"a box turned", [](Scene& s) { s.blue->rotation += 7; }},
      {"a box taken away", [](Scene& s) { stage().removeChild(s.red.get()); }},
      {"a box added near the bottom", [](Scene&) { stage().addChild(box({900, 700, 30, 30}, 0x000000)); }},
      {"a text changed", [](Scene& s) { s.text->setText("MM"); }},
      {"a glowing group moved", [](Scene& s) { s.group->x -= 2.5; }},
  };
  inWindow([&] {
    for (const auto& c : kChanges) {
      SCOPED_TRACE(c.what);
      stage().removeChildren();
      Scene scene = makeScene();
      screen->invalidate();
      ASSERT_TRUE(screen->draw(stage()));
      std::vector<uint32_t> before = shown();
      c.change(scene);
      ASSERT_TRUE(screen->draw(stage()));
      EXPECT_LT(screen->stats().pixelsDrawn, long(width) * height / 4) << "drawn whole";
      std::vector<uint32_t> partial = shown();
      ASSERT_EQ(partial.size(), size_t(width) * height);
      EXPECT_TRUE(partial != before) << "the change did not show";
      screen->invalidate();
      ASSERT_TRUE(screen->draw(stage()));
      std::vector<uint32_t> whole = shown();
      EXPECT_TRUE(partial == whole) << "the window shows pixels left from the frame before";
      Image captured;
      ASSERT_TRUE(screen->capture(captured, Capture::Window));
      EXPECT_TRUE(rgbOf(captured) == whole) << "the capture is not what the window shows";
    }
  });
}

TEST_P(X11WindowTest, AnExposedWindowIsShownItsFrameAgain) {
  inWindow([&] {
    Scene scene = makeScene();
    ASSERT_TRUE(screen->draw(stage()));
    std::vector<uint32_t> before = shown();
    // Something else drew over the window, as an overlapping window would.
    ASSERT_TRUE(testing_support::xScribble(window, 100, 100, 800, 500, 0xFF00FF));
    ASSERT_TRUE(shown() != before);
    EXPECT_FALSE(screen->draw(stage())) << "nothing changed: nothing is shown";
    screen->exposed();
    ASSERT_TRUE(screen->draw(stage()));
    EXPECT_EQ(screen->stats().pixelsDrawn, 0) << "shown again, not drawn again";
    EXPECT_TRUE(shown() == before);
  });
}

TEST_P(X11WindowTest, AFullScreenWindowCoversTheDisplayOnceOpenAskingOnlyAWindowManager) {
  const struct {
    const char* what;
    std::function<void()> before;
    bool asked;  // for full screen, of the window manager
  } kServers[] = {
      {"no window manager", [] {}, false},
      {"a window manager that quit", [] { ASSERT_TRUE(testing_support::xMarkWindowManager(true)); }, false},
      {"a window manager", [] { ASSERT_TRUE(testing_support::xMarkWindowManager(false)); }, true},
  };
  options.mode = WindowMode::FullscreenDesktop;
  for (const auto& s : kServers) {
    SCOPED_TRACE(s.what);
    inWindow(
        [&] {
          testing_support::XPlace place;
          ASSERT_TRUE(testing_support::xWindowPlace(window, place));
          EXPECT_TRUE(place.viewable);
          if (!s.asked) {
            // Nobody would change it later: it is where it stays.
            EXPECT_EQ(place.x, 0);
            EXPECT_EQ(place.y, 0);
            EXPECT_EQ(place.width, 1366);
            EXPECT_EQ(place.height, 768);
          }
          EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
                    s.asked);
          Scene scene = makeScene();
          EXPECT_TRUE(screen->draw(stage()));
        },
        s.before);
  }
}

INSTANTIATE_TEST_SUITE_P(EachWayOfDrawing, X11WindowTest, testing::ValuesIn(kDrawings),
                         [](const testing::TestParamInfo<Drawing>& info) { return std::string(info.param.renderer); });

}  // namespace
