// The floor the figures are compared with: a plain SDL window of the game's
// size, cleared and shown 30 times a second by the same OpenGL renderer.
//
//   sumaventura-floor [--seconds S] [--hidden]   shows frames for S seconds
//                                                (default: until closed)
//   sumaventura-floor --frames N [--hidden]      times N frames, unpaced
//
// Prints, one per line: the milliseconds from its start to its first shown
// frame; then either its CPU use while showing frames (percent of one core)
// and its peak resident memory (MiB), or the median, p99 and worst of the
// timed frames (ms), each a clear, a present and a read-back of one pixel,
// which waits for the GPU.

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void frame(SDL_Renderer* renderer) {
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  auto started = Clock::now();
  double seconds = -1;
  int frames = 0;
  bool hidden = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--hidden")) hidden = true;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : 0);
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 1366, 768, flags);
  SDL_Renderer* renderer = nullptr;
  for (int i = 0; window && !renderer && i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && !std::strcmp(info.name, "opengl"))
      renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED);
  }
  if (!renderer) return 1;
  frame(renderer);
  std::printf("%.1f\n", msSince(started));
  std::fflush(stdout);

  if (frames > 0) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
      auto t0 = Clock::now();
      frame(renderer);
      Uint32 pixel;
      SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
      times.push_back(msSince(t0));
    }
    std::sort(times.begin(), times.end());
    size_t p99 = std::min(times.size() - 1, static_cast<size_t>(std::ceil(times.size() * 0.99)) - 1);
    std::printf("%.3f %.3f %.3f\n", times[times.size() / 2], times[p99], times.back());
  } else {
    const Uint64 tick = SDL_GetPerformanceFrequency() / 30;
    Uint64 begin = SDL_GetPerformanceCounter(), due = begin;
    double cpu0 = cpuSeconds();
    auto wall0 = Clock::now();
    for (bool running = true; running;) {
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) running = false;
      frame(renderer);
      due += tick;
      Uint64 now = SDL_GetPerformanceCounter();
      if (seconds >= 0 && double(now - begin) / SDL_GetPerformanceFrequency() >= seconds) break;
      if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / SDL_GetPerformanceFrequency()));
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("%.1f\n%.1f\n", (cpuSeconds() - cpu0) * 1e5 / msSince(wall0), u.ru_maxrss / 1024.0);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
