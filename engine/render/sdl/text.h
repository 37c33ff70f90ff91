#pragma once
// Text through SDL_ttf: the measurer every text field lays out with
// (installFontMeasurer, in fonts.h), and the raster of a field's box.

#include "engine/display/text_field.h"
#include "engine/render/bitmap_filters.h"
#include "engine/render/image.h"

namespace engine {

// The field's box at `scale` pixels per unit, with `margin` empty pixels
// around it; text beyond the box is cut, as fields do.
Image rasterizeText(const TextField& field, double scale, FilterMargin margin);

}  // namespace engine
