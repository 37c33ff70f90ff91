#pragma once
// Whether a window manager looks after the display's windows: without one
// (a bare X server), nobody answers a request for full screen, and SDL
// waits for the answer before it goes on.

#include <SDL.h>

namespace engine {

// True unless the window is on X11 and no window manager has announced
// itself there (EWMH's _NET_SUPPORTING_WM_CHECK, on the root and on the
// manager's own window).
bool windowManaged(SDL_Window* window);

}  // namespace engine
