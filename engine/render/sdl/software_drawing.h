#pragma once
// Where no GPU can draw, OpenGL would be drawn by the processor anyway
// (Mesa's llvmpipe), at the cost of a compiler's worth of memory, shaders
// compiled at the first start and a rasteriser's threads woken for every
// frame. There, SDL's own software renderer draws straight into the
// window's pixels, which stay ours between frames, and only the places that
// changed go to the display: less memory than an empty OpenGL window, and a
// fraction of its processor time.

#include <SDL.h>

#include <string_view>

namespace engine {

// renderHint: SDL_HINT_RENDER_DRIVER's value ("" when unset), which decides
// when given; videoDriver: SDL's; gpuDevice: whether a GPU's device can be
// opened. Only X11 has window pixels of its own for the software renderer;
// the offscreen driver keeps OpenGL, whose snapshots are alike run to run.
bool drawInSoftware(std::string_view renderHint, std::string_view videoDriver, bool gpuDevice);

// Whether the renderer is SDL's software one.
bool drawsInSoftware(SDL_Renderer* renderer);

// Whether this process may open a GPU's device (a DRM render node or
// NVIDIA's control device); true where that cannot be told.
bool gpuDeviceOpens();

}  // namespace engine
