#pragma once
// The X side of a window SDL opened on X11, on SDL's own connection: X
// answers a read only after the drawing the renderer sent on it before.
// Kept apart from the tests, whose names Xlib's macros would clash with.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace testing_support {

// The window's pixels as X has them, 0xRRGGBB each, row by row; empty when
// they cannot be read.
std::vector<uint32_t> xWindowPixels(SDL_Window* window);
// Fills a rectangle of the window through X, as another window would
// scribble over it, and waits until X has done it.
bool xScribble(SDL_Window* window, int x, int y, int w, int h, uint32_t rgb);

// Where X has the window, and whether it shows.
struct XPlace {
  bool viewable = false;
  int x = 0, y = 0, width = 0, height = 0;
};
bool xWindowPlace(SDL_Window* window, XPlace& place);
// Marks the server as a window manager would (EWMH's check window), on a
// connection of its own; `gone`: then closes it, as a manager that quit
// leaves the mark behind.
bool xMarkWindowManager(bool gone);

}  // namespace testing_support
