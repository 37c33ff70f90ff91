#pragma once
// A CPU-side RGBA picture (bytes R, G, B, A per pixel, rows top to bottom):
// what rasterisers produce and filters work on before it becomes a texture.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* at(int px, int py) { return &rgba[(static_cast<size_t>(py) * width + px) * 4]; }
  const uint8_t* at(int px, int py) const { return &rgba[(static_cast<size_t>(py) * width + px) * 4]; }
};

// Straight alpha <-> colour already multiplied by alpha, in place.
void premultiply(Image& image);
void unpremultiply(Image& image);

// Gives clear pixels the colour of their visible neighbours: a texture of
// straight alpha is filtered colour by colour, and clear black next to an
// edge would darken it.
void bleedEdges(Image& image);

}  // namespace engine
