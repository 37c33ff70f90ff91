#pragma once
// Pictures turned or scaled on the screen, drawn by the processor. SDL's
// software renderer samples a turned triangle at its nearest pixel, one
// pixel at a time through its most general blender: turned pictures came
// out jagged, and slowly. Here they are sampled between their four nearest
// pixels and blended in place.

#include <cstdint>

#include "engine/display/geometry.h"

namespace engine {

// 32-bit pixels, 0xAARRGGBB in a word (alpha ignored in a target).
struct PixelsView {
  uint8_t* pixels = nullptr;
  int pitch = 0;  // bytes per row
  int width = 0, height = 0;
};

// Blends into `target`, within `clip` (target pixels), the pixels of
// `source` (straight alpha) that `toSource` maps the centres of target
// pixels into, scaled by `color` (0xAARRGGBB; white and opaque: as they
// are). Target pixels that map outside the source stay as they are.
void blitTurned(const PixelsView& source, const Matrix& toSource, uint32_t color, const PixelsView& target,
                const Rect& clip);

}  // namespace engine
