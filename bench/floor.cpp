// The floor the figures are compared with: a plain SDL window of the game's
// size, cleared and shown 30 times a second by the same OpenGL renderer.
//
//   sumaventura-floor [--seconds S] [--hidden]
//
// Runs for S seconds (default: until closed). Prints the milliseconds from
// its start to its first shown frame on standard output.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  auto started = std::chrono::steady_clock::now();
  double seconds = -1;
  bool hidden = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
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
  const Uint64 frame = SDL_GetPerformanceFrequency() / 30;
  Uint64 begin = SDL_GetPerformanceCounter(), due = begin;
  bool first = true, running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = false;
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (first) {
      first = false;
      std::printf("%.1f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
      std::fflush(stdout);
    }
    due += frame;
    Uint64 now = SDL_GetPerformanceCounter();
    if (seconds >= 0 && double(now - begin) / SDL_GetPerformanceFrequency() >= seconds) break;
    if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / SDL_GetPerformanceFrequency()));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
