#pragma once
// Vector content rasterised on the CPU by the backend (render/sdl/): SVG
// pictures, and rounded rectangles. Results are straight-alpha images of the
// content's box at `scale` pixels per unit, with `margin` empty pixels around.

#include <string>

#include "engine/display/picture.h"
#include "engine/display/shape.h"
#include "engine/render/bitmap_filters.h"
#include "engine/render/image.h"

namespace engine {

// Renders the whole document fitted into the picture's declared box. False,
// with a message, when the document cannot be read.
bool rasterizeSvg(const PictureAsset& asset, double scale, FilterMargin margin, Image& out, std::string* error);

// The rasterising libraries' versions, as they are loaded: part of the key of
// a raster kept between runs.
std::string rasterizerVersions();

// The shape's rectangle in its colour and fill alpha.
Image rasterizeShape(const Shape& shape, double scale, FilterMargin margin);

}  // namespace engine
