#pragma once
// What the painter draws into the window's pixels where the processor
// draws: fills and pictures, queued, then drawn in bands of rows by a few
// threads at once. Each band draws every queued operation in order, and
// each pixel is worked out alone, so the bytes are those of one pass. SDL's
// software renderer draws on one thread, through blenders that took a
// whole frame's time to draw a full window.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/sdl/turned_blit.h"

namespace engine {

class SoftwareCanvas {
 public:
  SoftwareCanvas();
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  // color: 0xAARRGGBB; blend: over what is there, else replacing it.
  void fill(const SDL_Rect& area, uint32_t color, bool blend);
  // `from` of `texture` (whose pixels `source` views) drawn pixel for pixel
  // with its top left at (x, y), inside clip, scaled by color.
  void copy(SDL_Texture* texture, const SDL_Rect& from, const PixelsView& source, int x, int y, uint32_t color,
            bool blend, const SDL_Rect& clip);
  // The same mapped by toSource (see blitTurned), within shown.
  void map(SDL_Texture* texture, const SDL_Rect& from, const PixelsView& source, const Matrix& toSource,
           uint32_t color, const Rect& shown);

  bool empty() const { return ops_.empty(); }
  // Whether what is queued reads `area` of `texture`, about to change.
  bool reads(SDL_Texture* texture, const SDL_Rect& area) const;
  // Draws what is queued into target, and forgets it.
  void drawInto(const PixelsView& target);

 private:
  enum class Kind { Fill, Copy, Map };
  struct Op {
    Kind kind;
    SDL_Rect area;  // target pixels it may change
    uint32_t color;
    bool blend;
    SDL_Texture* texture;
    SDL_Rect from;
    PixelsView source;
    int x, y;         // a copy's top left
    Matrix toSource;  // a map's
  };
  class Bands;
  void push(const Op& op);
  static void drawRows(const Op& op, const PixelsView& target, int y0, int y1);

  std::vector<Op> ops_;
  long pixels_ = 0;  // what the queued operations cover together
  std::unique_ptr<Bands> bands_;
};

}  // namespace engine
