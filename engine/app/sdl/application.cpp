#include "engine/app/application.h"

#include <SDL.h>

#include <random>

#include "engine/app/frame_step.h"
#include "engine/app/platform.h"
#include "engine/app/sdl/keys.h"
#include "engine/audio/audio.h"
#include "engine/audio/espeak/espeak_speech.h"
#include "engine/audio/sdl/mixer_audio.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "engine/render/raster_disk_cache.h"
#include "engine/render/screen.h"
#include "engine/render/vector_raster.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"
#include "engine/time/random.h"

namespace engine {

namespace {

class Loop {
 public:
  explicit Loop(Screen& screen) : screen_(screen) {}

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: requestQuit(); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: mouse(e); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: finger(e); break;
      case SDL_KEYDOWN: key(e.key); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) activation(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) activation(false);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) screen_.windowResized();
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) screen_.exposed();
        break;
      case SDL_RENDER_TARGETS_RESET: screen_.texturesLost(false); break;
      case SDL_RENDER_DEVICE_RESET: screen_.texturesLost(true); break;
      case SDL_APP_DIDENTERFOREGROUND: activation(true); break;
      case SDL_APP_WILLENTERBACKGROUND: activation(false); break;
      default: break;
    }
    // Nodes removed by the event's listeners go now, between frames.
    releaseDeferred();
  }

 private:
  void mouse(const SDL_Event& e) {
    // Touches also arrive as finger events; take them from there only.
    if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) return;
    if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) return;
    double px = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
    double py = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
    Point p = screen_.windowToStage(px, py);
    if (e.type == SDL_MOUSEBUTTONDOWN) input().pointerDown(p.x, p.y);
    else if (e.type == SDL_MOUSEBUTTONUP) input().pointerUp(p.x, p.y);
    else input().pointerMove(p.x, p.y);
  }

  void finger(const SDL_Event& e) {
    // SDL's finger coordinates are 0…1 of the window.
    Point p = screen_.windowFractionToStage(e.tfinger.x, e.tfinger.y);
    // Finger ids are large and arbitrary; the mouse is pointer 0.
    int id = 1 + static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF);
    if (e.type == SDL_FINGERDOWN) input().pointerDown(p.x, p.y, id);
    else if (e.type == SDL_FINGERUP) input().pointerUp(p.x, p.y, id);
    else input().pointerMove(p.x, p.y, id);
  }

  void key(const SDL_KeyboardEvent& k) {
    bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    if (k.keysym.sym == SDLK_F11 || (alt && (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER))) {
      if (!k.repeat) screen_.toggleFullscreen();
      return;
    }
    if (int code = sdl::gameKeyCode(k.keysym.sym)) input().keyDown(code);
  }

  void activation(bool active) {
    // Focus notices come in pairs and repeat; pass on changes only.
    if (active == active_) return;
    active_ = active;
    lifecycle().dispatchEvent(active ? kActivate : kDeactivate);
  }

  Screen& screen_;
  bool active_ = true;
};

// Rasterised once, large enough for window managers to scale down cleanly.
void setWindowIcon(Screen& screen, const std::string& symbol) {
  constexpr double kIconPixels = 128;
  auto picture = library().picture(symbol);
  if (!picture || picture->width <= 0) return;  // the library has said why
  Image icon;
  std::string error;
  if (rasterizeSvg(*picture, kIconPixels / picture->width, {}, icon, &error)) screen.setIcon(icon);
  else logWarning("render", "no window icon: " + error);
}

}  // namespace

std::filesystem::path userDataFolder(const AppOptions& o, std::string* error) {
  char* pref = SDL_GetPrefPath(o.organisation.c_str(), o.application.c_str());
  if (!pref) {
    if (error) *error = SDL_GetError();
    return {};
  }
  std::filesystem::path folder = pref;
  SDL_free(pref);
  return folder;
}

int Application::run(const AppOptions& o, const std::function<std::string()>& start) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError("app", o.title + " needs a display to run, and none could be opened: " + SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  ScreenOptions so;
  so.title = o.title;
  so.mode = o.fullscreen ? WindowMode::FullscreenDesktop : WindowMode::Windowed;
  so.readable = false;  // without a frame texture, drawn whole straight to the window
  so.ambientEvery = kGameAmbientEvery;
  so.rasterCache = userCacheFolder(o.application);
  auto screen = Screen::open(so);
  if (!screen) {
    logError("app", o.title + " needs a display to run, and none could be opened.");
    SDL_Quit();
    return 1;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    if (auto mixer = makeMixerAudio()) setAudio(std::move(mixer));
  } else {
    logWarning("audio", std::string("no sound device: the game plays silently (") + SDL_GetError() + ")");
  }
  // Opens on its own thread: the first frames never wait for it.
  if (!o.voice.empty()) setSpeech(std::make_unique<EspeakSpeech>(o.voice));
  std::string noFolder;
  if (auto folder = userDataFolder(o, &noFolder); !folder.empty())
    setStoreDirectory(folder);
  else
    logWarning("store", "no folder for saved progress (" + noFolder + "); progress will not be kept");
  library().open(o.assetsDir);
  input().setBackDefault([] { requestQuit(); });
  // Each launch draws differently (the grown-ups' gate asks another
  // product); the driver and the tests seed the source for runs alike.
  random().seed(std::random_device{}());

  if (std::string problem = start(); !problem.empty()) {
    // The full-screen window goes first, or it would hide the box.
    setSpeech(nullptr);
    setAudio(nullptr);
    screen.reset();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, o.title.c_str(), problem.c_str(), nullptr) != 0)
      logError("app", std::string("no message box: ") + SDL_GetError());
    SDL_Quit();
    return 3;
  }

  Loop loop(*screen);
  const double frameTicks = static_cast<double>(SDL_GetPerformanceFrequency()) / kFrameRate;
  double due = static_cast<double>(SDL_GetPerformanceCounter());
  const double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  while (!quitRequested()) {
    const double began = static_cast<double>(SDL_GetPerformanceCounter());
    SDL_Event e;
    while (SDL_PollEvent(&e)) loop.handle(e);
    if (quitRequested()) break;
    // Fixed steps of game time; after a long stall, drop the backlog rather
    // than rushing through it.
    double now = static_cast<double>(SDL_GetPerformanceCounter());
    if (now - due > 5 * frameTicks) due = now - frameTicks;
    bool stepped = false;
    while (now >= due) {
      stepFrame();
      due += frameTicks;
      stepped = true;
    }
    if (stepped) {
      bool first = screen->stats().framesPresented == 0;
      bool shown = screen->draw(stage());
      if (o.onFrame) o.onFrame((static_cast<double>(SDL_GetPerformanceCounter()) - began) * msPerTick, shown);
      // Once the first frame shows: the icon's picture is read and drawn.
      if (first) setWindowIcon(*screen, o.iconSymbol);
    }
    double wait = (due - static_cast<double>(SDL_GetPerformanceCounter())) * msPerTick;
    if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
  }

  resetWorld(1);
  setAudio(nullptr);
  Store::closeAll();
  screen.reset();
  SDL_Quit();
  return 0;
}

}  // namespace engine
