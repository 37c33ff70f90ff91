#pragma once
// Frames shown straight from the window's own back buffer, where OpenGL is
// drawn in software and the platform can copy parts of that buffer to the
// front (GLX_MESA_copy_sub_buffer on X11). Nothing ever swaps it, so its
// pixels stay ours from one frame to the next and a frame copies only the
// places that changed. Elsewhere (a GPU, the offscreen driver, Wayland,
// EGL, drivers without the extension) there is none and frames go through
// a texture of their own.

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
