#include "engine/render/sdl/window_copy.h"

#include <SDL_syswm.h>

#include <cstring>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/render/sdl/software_drawing.h"

namespace engine {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// Whole words of a space-separated extension list.
bool listed(const char* list, std::string_view name) {
  for (std::string_view rest = list ? list : ""; !rest.empty();) {
    size_t end = rest.find(' ');
    if (rest.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

class GlxCopy final : public WindowCopy {
 public:
  using Copy = void (*)(Display*, Window, int, int, int, int);
  GlxCopy(Display* display, Window window, Copy copy) : display_(display), window_(window), copy_(copy) {}

  void show(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas, int pixelH) override {
    SDL_RenderFlush(renderer);
    // GL counts rows from the bottom; the copy flushes GL itself.
    for (const SDL_Rect& a : areas) copy_(display_, window_, a.x, pixelH - a.y - a.h, a.w, a.h);
  }

 private:
  Display* display_;
  Window window_;
  Copy copy_;
};

// Whether OpenGL is drawn by the processor (Mesa's llvmpipe, softpipe or
// swrast). There a whole frame's copy costs a core, and copying only what
// changed pays; a GPU copies a frame for nothing, and swapping keeps the
// display's vertical sync, so there frames stay swapped.
bool drawnInSoftware(std::string_view gpu) {
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gpu.find(soft) != std::string_view::npos) return true;
  return false;
}

std::unique_ptr<WindowCopy> findGlx(SDL_Window* window, SDL_Renderer* renderer, std::string_view gpu) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0)
    return nullptr;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
  using Extensions = const char* (*)(Display*, int);
  using Current = Window (*)();
  auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  auto current = reinterpret_cast<Current>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  auto copy = reinterpret_cast<GlxCopy::Copy>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  Display* display = wm.info.x11.display;
  // The renderer's context must be GLX's on this very window (not EGL's),
  // and the extension really there: GLX hands out entry points for any name.
  if (!extensions || !current || !copy || current() != wm.info.x11.window ||
      !listed(extensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer") || !drawnInSoftware(gpu))
    return nullptr;
  return std::make_unique<GlxCopy>(display, wm.info.x11.window, copy);
}

#endif

class SurfaceCopy final : public WindowCopy {
 public:
  explicit SurfaceCopy(SDL_Window* window) : window_(window) {}

  void show(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas, int) override {
    SDL_RenderFlush(renderer);
    if (SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size())) != 0)
      logOnce(LogLevel::Error, "render", std::string("cannot show the window's pixels: ") + SDL_GetError());
  }

 private:
  SDL_Window* window_;
};

}  // namespace

std::unique_ptr<WindowCopy> WindowCopy::find(SDL_Window* window, SDL_Renderer* renderer, std::string_view gpu) {
  if (drawsInSoftware(renderer)) return std::make_unique<SurfaceCopy>(window);
#if defined(SDL_VIDEO_DRIVER_X11)
  return findGlx(window, renderer, gpu);
#else
  (void)gpu;
  return nullptr;
#endif
}

}  // namespace engine
