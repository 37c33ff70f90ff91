#pragma once
// Frames shown straight from pixels of the window's own that stay ours from
// one frame to the next, so that a frame copies only the places that
// changed to the display:
// - SDL's software renderer draws into the window's surface, whose places
//   go to the display when asked;
// - where OpenGL is drawn in software and the platform can copy parts of
//   the back buffer to the front (GLX_MESA_copy_sub_buffer on X11), nothing
//   ever swaps that buffer.
// Elsewhere (a GPU, the offscreen driver, Wayland, EGL, drivers without the
// extension) there is none and frames go through a texture of their own.

#include <SDL.h>

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class WindowCopy {
 public:
  // nullptr where the window's renderer cannot copy parts of its back
  // buffer; `gpu` is how the renderer and its OpenGL driver name themselves.
  static std::unique_ptr<WindowCopy> find(SDL_Window* window, SDL_Renderer* renderer, std::string_view gpu);
  virtual ~WindowCopy() = default;
  // Sends what the renderer queued, then copies these areas (top-left
  // origin, pixels of a drawable `pixelH` high) to the front.
  virtual void show(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas, int pixelH) = 0;
};

}  // namespace engine
