#include "engine/render/screen.h"

#include <SDL.h>
#include <malloc.h>

#include <cmath>
#include <utility>

#include "engine/log/log.h"
#include "engine/render/fonts.h"
#include "engine/render/png.h"
#include "engine/render/raster_disk_cache.h"
#include "engine/render/sdl/painter.h"
#include "engine/render/sdl/software_drawing.h"
#include "engine/render/sdl/texture_cache.h"
#include "engine/render/sdl/window_copy.h"
#include "engine/render/sdl/window_manager.h"

namespace engine {

namespace {

void report(const char* what) { logError("render", std::string(what) + ": " + SDL_GetError()); }

int findRenderDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

// Copies a rectangle of `from` over the whole current target.
void copyTexture(SDL_Renderer* r, SDL_Texture* from, const SDL_Rect& src, int fromW, int fromH, int toW, int toH) {
  float u0 = float(src.x) / fromW, v0 = float(src.y) / fromH;
  float u1 = float(src.x + src.w) / fromW, v1 = float(src.y + src.h) / fromH;
  SDL_Color white{255, 255, 255, 255};
  SDL_Vertex v[4] = {{{0, 0}, white, {u0, v0}},
                     {{float(toW), 0}, white, {u1, v0}},
                     {{float(toW), float(toH)}, white, {u1, v1}},
                     {{0, float(toH)}, white, {u0, v1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, from, v, 4, idx, 6);
}

// The renderer and the OpenGL driver under it, as they name themselves.
std::string gpuName(SDL_Renderer* r) {
  std::string name;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0 && info.name) name = info.name;
  if (drawsInSoftware(r)) return name;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlVendor = 0x1F00, kGlRenderer = 0x1F01, kGlVersion = 0x1F02;
  if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
    for (unsigned what : {kGlVendor, kGlRenderer, kGlVersion})
      if (const unsigned char* s = get(what)) name += std::string(", ") + reinterpret_cast<const char*>(s);
  return name;
}

}  // namespace

struct Screen::Impl {
  ScreenOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Where the window's back buffer is never swapped, frames are drawn into
  // it and only their changed places copied to the front.
  std::unique_ptr<WindowCopy> straight;
  // Otherwise every frame is drawn here, then copied whole to the window:
  // its pixels stay defined from one frame to the next, as a window's back
  // buffers' do not, so a frame may draw only what changed. Without it (it
  // could not be made), a window only looked at draws whole frames straight
  // to itself.
  SDL_Texture* frame = nullptr;
  std::unique_ptr<TextureCache> cache;
  std::unique_ptr<RasterDiskCache> disk;
  std::unique_ptr<Painter> painter;
  std::string gpu;  // the renderer and the OpenGL driver under it
  int windowW = 0, windowH = 0;  // screen points
  int pixelW = 0, pixelH = 0;    // pixels of the drawable
  double scale = 1;              // pixels per stage unit
  SDL_Rect stageRect{};          // where the stage lies, in pixels
  bool drawn = false;
  bool reshow = false;  // the window lost what it showed; the frame did not
  // What the frame holds, item by item: a frame that would show the same
  // again is not drawn, and one that differs draws only the places of what
  // changed.
  std::vector<Drawn> shown;
  int sinceShown = 0;  // frames asked for since the last one shown
  int presented = 0;
  int trimmedAt = 0;  // the cache's sweeps when the heap was last trimmed
  long pixelsDrawn = 0;

  // The rasters' cache and the painter, made anew when the renderer lost
  // every texture.
  void makePainter() {
    painter.reset();
    cache = std::make_unique<TextureCache>(renderer, options.textureBudget);
    painter = std::make_unique<Painter>(renderer, *cache, disk.get(), gpu);
  }

  // Whether the last frame's pixels are still there to draw over.
  bool keeps() const { return straight || frame; }

  ~Impl() {
    painter.reset();
    cache.reset();
    if (frame) SDL_DestroyTexture(frame);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }

  bool sizeChanged() const {
    int ww, wh, pw, ph;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    return ww != windowW || wh != windowH || pw != pixelW || ph != pixelH;
  }

  // Fits the stage into the drawable, centred, on whole pixels.
  void layout() {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer, &pixelW, &pixelH);
    scale = std::min(double(pixelW) / kStageWidth, double(pixelH) / kStageHeight);
    int w = static_cast<int>(std::lround(kStageWidth * scale)), h = static_cast<int>(std::lround(kStageHeight * scale));
    stageRect = {(pixelW - w) / 2, (pixelH - h) / 2, w, h};
    if (frame) SDL_DestroyTexture(frame);
    frame = nullptr;
    drawn = false;
    if (straight) return;
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, std::max(1, pixelW),
                              std::max(1, pixelH));
    if (!frame) return report("cannot make the frame texture");
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
  }

  // Shows the frame: the areas that changed straight from the back buffer,
  // or the frame's texture copied whole.
  void present(const std::vector<SDL_Rect>& areas) {
    if (straight) {
      straight->show(renderer, areas, pixelH);
      ++presented;
      return;
    }
    if (frame) {
      SDL_SetRenderTarget(renderer, nullptr);
      SDL_RenderSetClipRect(renderer, nullptr);
      // Pixel for pixel: the cheapest sampling gives the same bytes.
      SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer, frame, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
    ++presented;
  }

  bool read(const SDL_Rect& rect, Image& out) {
    out = Image(rect.w, rect.h);
    bool ok = SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), rect.w * 4) == 0;
    if (!ok) report("cannot read the frame back");
    return ok;
  }

  // Once what a screen no longer shows has gone, on a still frame (it takes
  // a few milliseconds): the small blocks the screen before held lie freed
  // all over the heap, and glibc gives back on its own only its top.
  void trimHeap() {
    if (cache->sweeps() == trimmedAt) return;
    trimmedAt = cache->sweeps();
    malloc_trim(0);
  }

  void presentWhole() { present({{0, 0, pixelW, pixelH}}); }

  bool capture(Image& out, Capture what) {
    if (!drawn || !keeps()) return false;
    if (what == Capture::Window) {
      SDL_SetRenderTarget(renderer, frame);
      bool ok = read({0, 0, pixelW, pixelH}, out);
      SDL_SetRenderTarget(renderer, nullptr);
      return ok;
    }
    if (stageRect.w == kStageWidth && stageRect.h == kStageHeight) {
      SDL_SetRenderTarget(renderer, frame);
      bool ok = read(stageRect, out);
      SDL_SetRenderTarget(renderer, nullptr);
      return ok;
    }
    // A back buffer cannot be sampled: its pixels go up as a texture first.
    SDL_Texture* source = frame;
    if (!source) {
      Image whole;
      if (!read({0, 0, pixelW, pixelH}, whole)) return false;
      source = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixelW, pixelH);
      if (!source || SDL_UpdateTexture(source, nullptr, whole.rgba.data(), pixelW * 4) != 0) {
        report("cannot make a texture of the window's pixels");
        if (source) SDL_DestroyTexture(source);
        return false;
      }
    }
    SDL_Texture* logical =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kStageWidth, kStageHeight);
    bool ok = logical != nullptr;
    if (!ok) report("cannot make a stage-sized texture");
    if (ok) {
      SDL_SetRenderTarget(renderer, logical);
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
      copyTexture(renderer, source, stageRect, pixelW, pixelH, kStageWidth, kStageHeight);
      ok = read({0, 0, kStageWidth, kStageHeight}, out);
      SDL_SetRenderTarget(renderer, nullptr);
      SDL_DestroyTexture(logical);
    }
    if (source != frame) SDL_DestroyTexture(source);
    return ok;
  }
};

Screen::Screen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Screen::~Screen() = default;

std::unique_ptr<Screen> Screen::open(const ScreenOptions& options) {
  installFontMeasurer();
  // Video and the OpenGL library stay loaded once started (both count their
  // users): reloading the GL driver for every window is slow, and unloading
  // it hides its globals from leak checkers, which then report them.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    report("no display can be opened");
    return nullptr;
  }
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const char* video = SDL_GetCurrentVideoDriver();
  const bool software = drawInSoftware(hint ? hint : "", video ? video : "", gpuDeviceOpens());
  if (software)
    // The window's pixels in shared memory, not a texture of an OpenGL
    // renderer that SDL would otherwise make for them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  else
    SDL_GL_LoadLibrary(nullptr);
  // Rasters and textures of a megabyte or more come and go with the
  // screens. glibc would raise its threshold for mapping blocks of their
  // own as they are freed, then carve them from heaps that never give the
  // space back; a fixed threshold returns each one when it goes.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
  auto impl = std::make_unique<Impl>();  // from here on, it closes what is open
  impl->options = options;
  Uint32 flags = (software ? 0 : SDL_WINDOW_OPENGL) | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  // A full-screen window is made hidden, asked for full screen only where
  // a window manager would answer, then shown.
  if (options.mode != WindowMode::Windowed) flags |= SDL_WINDOW_HIDDEN;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int w = std::max(1, options.width), h = std::max(1, options.height);
  SDL_DisplayMode desktop;
  if (options.mode == WindowMode::FullscreenDesktop && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    // Made at the display's size from the start: without a window manager
    // to honour the full-screen request, the window would keep its own size.
    x = y = 0;
    w = desktop.w;
    h = desktop.h;
  }
  impl->window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  if (!impl->window) {
    report("no window can be opened");
    return nullptr;
  }
  if (options.mode == WindowMode::FullscreenDesktop) {
    // Without a manager, SDL would wait a tenth of a second for a reply
    // that never comes; the window covers the display as it is.
    if (windowManaged(impl->window)) SDL_SetWindowFullscreen(impl->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowWindow(impl->window);
  }
  // Our own draws are the only users of the renderer, so it may queue them.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (software && !(impl->renderer = SDL_CreateRenderer(impl->window, findRenderDriver("software"),
                                                         SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)))
    report("no software renderer for the window: OpenGL draws");
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  for (const char* driver : {"opengl", "opengles2"}) {
    int index = findRenderDriver(driver);
    if (impl->renderer) break;
    if (index >= 0) impl->renderer = SDL_CreateRenderer(impl->window, index, rendererFlags);
  }
  if (!impl->renderer) {
    report("no accelerated OpenGL renderer is available");
    return nullptr;
  }
  if (!options.rasterCache.empty()) impl->disk = std::make_unique<RasterDiskCache>(options.rasterCache);
  impl->gpu = gpuName(impl->renderer);
  impl->straight = WindowCopy::find(impl->window, impl->renderer, impl->gpu);
  if (impl->straight)
    logInfo("render", software ? "frames are drawn by the processor into the window's pixels and only what changed is shown"
                               : "frames are drawn in the window's back buffer and only what changed is shown");
  impl->makePainter();
  impl->layout();
  if (options.readable && !impl->keeps()) return nullptr;
  return std::unique_ptr<Screen>(new Screen(std::move(impl)));
}

bool Screen::draw(const Node& root) {
  Impl& s = *impl_;
  if (s.sizeChanged()) s.layout();
  if ((s.options.readable && !s.keeps()) || s.scale <= 0) return false;  // no frame, or a window with no area
  View view;
  view.toTarget = Matrix{s.scale, 0, 0, s.scale, double(s.stageRect.x), double(s.stageRect.y)};
  view.space = root.parent();
  view.pixelScale = view.filterScale = s.scale;
  view.clip = s.stageRect;
  // Before the frame, so that the frame's own drawing goes out undisturbed.
  s.painter->prepareSoon(view);
  std::vector<Drawn> showing = s.painter->survey(root, view);
  ++s.sinceShown;
  Damage damage;
  damage.all = true;
  if (s.drawn) {
    damage = damageBetween(s.shown, showing, s.stageRect);
    if (damage.none() || (damage.ambientOnly && s.sinceShown < s.options.ambientEvery)) {
      if (damage.none()) {
        s.cache->settle();
        s.trimHeap();
      }
      s.painter->uploadAhead();
      if (!std::exchange(s.reshow, false)) return false;
      // Nothing new to draw: what the frame holds goes to the window again.
      s.pixelsDrawn = 0;
      s.presentWhole();
      return true;
    }
  }
  s.painter->prepare(root, view);

  SDL_SetRenderTarget(s.renderer, s.frame);
  SDL_RenderSetClipRect(s.renderer, nullptr);
  s.painter->resetCounts();
  if (!damage.all && s.keeps()) {
    // The rest of the last frame is still there.
    s.pixelsDrawn = 0;
    for (const SDL_Rect& area : damage.areas) s.pixelsDrawn += long(area.w) * area.h;
    s.painter->drawAreas(root, view, damage.areas, s.options.background);
    s.present(damage.areas);
    // A frame that drew much, a screen's first, is left to itself.
    if (s.pixelsDrawn * 4 < long(s.pixelW) * s.pixelH) s.painter->uploadAhead();
  } else {
    uint32_t bars = s.options.bars;
    SDL_SetRenderDrawColor(s.renderer, bars >> 16 & 0xFF, bars >> 8 & 0xFF, bars & 0xFF, 255);
    SDL_RenderClear(s.renderer);
    s.painter->fill(s.stageRect, s.options.background);
    s.painter->draw(root, view);
    s.cache->wholeFrame();
    s.pixelsDrawn = long(s.pixelW) * s.pixelH;
    s.presentWhole();
  }
  s.cache->endFrame();
  s.drawn = true;
  s.reshow = false;
  s.shown = std::move(showing);
  s.sinceShown = 0;
  return true;
}

void Screen::invalidate() { impl_->drawn = false; }

void Screen::exposed() {
  Impl& s = *impl_;
  if (s.keeps()) s.reshow = true;
  else s.drawn = false;
}

void Screen::texturesLost(bool all) {
  Impl& s = *impl_;
  logInfo("render", all ? "the renderer lost its textures: everything is made again"
                        : "the renderer lost its targets' pixels: the whole frame is drawn again");
  if (all) {
    s.makePainter();
    s.layout();
  }
  s.drawn = false;
}

bool Screen::capture(Image& out, Capture what) { return impl_->capture(out, what); }

bool Screen::snapshot(const std::string& pngPath, Capture what) {
  Image image;
  return capture(image, what) && savePng(image, pngPath);
}

void Screen::finish() {
  Impl& s = *impl_;
  SDL_RenderFlush(s.renderer);
  if (!s.keeps()) return;
  // Reading a pixel back waits for everything before it.
  SDL_SetRenderTarget(s.renderer, s.frame);
  uint32_t pixel;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(s.renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  SDL_SetRenderTarget(s.renderer, nullptr);
}

void Screen::setIcon(const Image& icon) {
  if (icon.empty()) return;
  // SDL copies the pixels, so the surface may borrow them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return report("cannot make the window icon");
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
}

void Screen::toggleFullscreen() {
  SDL_SetWindowFullscreen(impl_->window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  windowResized();
}

bool Screen::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

Point Screen::windowToStage(double px, double py) const {
  const Impl& s = *impl_;
  if (s.scale <= 0) return {0, 0};
  double toPixelsX = s.windowW > 0 ? double(s.pixelW) / s.windowW : 1;
  double toPixelsY = s.windowH > 0 ? double(s.pixelH) / s.windowH : 1;
  return {(px * toPixelsX - s.stageRect.x) / s.scale, (py * toPixelsY - s.stageRect.y) / s.scale};
}

void Screen::windowResized() {
  if (impl_->sizeChanged()) impl_->layout();
}

double Screen::pixelScale() const { return impl_->scale; }

RenderStats Screen::stats() const {
  const Impl& s = *impl_;
  return {s.painter->drawCalls(), s.cache->made(),   s.cache->bytes(),
          s.presented,            s.painter->rasterisedInDraw(), s.disk ? s.disk->hits() : 0,
          s.painter->preparedAhead(), s.pixelsDrawn, s.cache->upAhead()};
}

Point Screen::windowFractionToStage(double fx, double fy) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return windowToStage(fx * w, fy * h);
}

}  // namespace engine
