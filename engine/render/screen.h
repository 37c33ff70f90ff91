#pragma once
// The game's window: the 1366 × 768 logical stage letterboxed into a window
// of any size and proportions, drawn by an accelerated OpenGL renderer with
// art rasterised at the real pixel scale (the backend is in render/sdl/).
// Headless runs choose the offscreen video driver before opening one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/node.h"
#include "engine/display/stage.h"
#include "engine/render/image.h"

namespace engine {

enum class WindowMode { Windowed, FullscreenDesktop, Hidden };

// Frames between shown changes of decoration alone in the game's window:
// slow, soft background drift still looks smooth at 15 a second, at half
// the drawing.
inline constexpr int kGameAmbientEvery = 2;

struct ScreenOptions {
  std::string title;  // the window's, given by the application
  int width = kStageWidth, height = kStageHeight;  // window size when not full screen
  WindowMode mode = WindowMode::Windowed;
  uint32_t background = 0xFFFFFF;  // behind the stage's content, 0xRRGGBB
  uint32_t bars = 0x000000;        // the letterbox bars
  bool vsync = true;
  // Frames are drawn into the window's back buffer where nothing swaps it
  // and parts of it can be shown (X11 with GLX_MESA_copy_sub_buffer), else
  // into a texture of the window's size, then copied to the window.
  // Readable: with neither the screen does not open, so that capture()
  // always works; otherwise the window is drawn whole, straight.
  bool readable = true;
  size_t textureBudget = size_t{256} << 20;  // bytes of cached rasters
  // When only decoration (Node::ambient) changed, a frame is shown once
  // this many frames have gone by since the last one shown.
  int ambientEvery = 1;
  // Where pictures' rasters are kept between runs; empty: nowhere.
  std::filesystem::path rasterCache;
};

// What the last drawn frame holds.
enum class Capture {
  Stage,   // the stage at its logical size, 1366 × 768 (scaled when the window is not that size)
  Window,  // the whole window at its pixel size, bars included
};

struct RenderStats {
  int drawCalls = 0;          // batches sent to the renderer in the last frame
  int rastersMade = 0;        // rasters made since the screen opened
  size_t textureBytes = 0;    // cached rasters now
  int framesPresented = 0;    // frames shown since the screen opened
  int rasterisedInDraw = 0;   // of those made, rasterised by the drawing itself (not ahead, not from disk)
  int rastersFromDisk = 0;    // rasters read from the raster cache folder
  int preparedAhead = 0;      // rasters made ready for trees handed to drawSoon()
  long pixelsDrawn = 0;       // window pixels the last shown frame drew again
  int texturesUpAhead = 0;    // rasters that went up into textures of their own before a frame showed them
};

class Screen {
 public:
  // nullptr, with a message in the log, when no display or no accelerated
  // renderer can be had. Installs the fonts' text measurer.
  static std::unique_ptr<Screen> open(const ScreenOptions& options);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Draws the tree under root (root's own parents are left out) and shows
  // the frame, unless it would show just what the window shows already: a
  // still screen costs a walk of its tree and nothing more. Only the places
  // of what changed are drawn again, and shown alone from the back buffer
  // or through the frame's texture, shown whole. True when a frame was shown.
  bool draw(const Node& root);
  // The next draw draws and shows its whole frame even if nothing changed
  // (it is to be timed).
  void invalidate();
  // The window lost what it showed: the next draw shows the frame again.
  void exposed();
  // The renderer lost its render targets' pixels, or (all) every texture:
  // what is lost is made again and the next frame is drawn whole.
  void texturesLost(bool all);

  // The last drawn frame, straight RGBA; false when nothing was drawn yet
  // or the screen keeps no frame (no texture, no back buffer of its own).
  bool capture(Image& out, Capture what = Capture::Stage);
  // The same, written as a PNG file.
  bool snapshot(const std::string& pngPath, Capture what = Capture::Stage);
  // Waits until the GPU has finished every command sent so far.
  void finish();

  // The picture window managers show for the window (title bar, task list).
  void setIcon(const Image& icon);

  void toggleFullscreen();
  bool fullscreen() const;
  // A window position (as input events give it) in stage coordinates.
  Point windowToStage(double px, double py) const;
  // A position given as fractions (0…1) of the window, as touches give it,
  // in stage coordinates.
  Point windowFractionToStage(double fx, double fy) const;
  // Picks up a new window size; draw() also notices one by itself.
  void windowResized();
  // Window pixels per stage unit.
  double pixelScale() const;
  RenderStats stats() const;

 private:
  struct Impl;
  explicit Screen(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
