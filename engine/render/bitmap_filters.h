#pragma once
// Glow and blur applied on the CPU to a raster. Blur sizes are in filter
// units; `scale` says how many raster pixels one unit covers.

#include "engine/display/filters.h"
#include "engine/render/image.h"

namespace engine {

struct FilterMargin {
  int x = 0, y = 0;
};

// How far the filters can spread colour beyond the content, in pixels.
FilterMargin filterMargin(const FilterList& filters, double scale);

// Applies the filters in order to a straight-alpha image whose borders leave
// the room filterMargin asked for.
void applyFilters(Image& image, const FilterList& filters, double scale);

}  // namespace engine
