#pragma once
// Paths that cairo lacks, for whatever draws with cairo (vector art, the
// report's page).

#include <cairo.h>

namespace engine {

// A rectangle with corners of radius r (at most half its smaller side) as a
// new sub-path of the current path.
void roundedRectanglePath(cairo_t* cr, double x, double y, double width, double height, double r);

}  // namespace engine
