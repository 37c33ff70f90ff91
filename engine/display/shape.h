#pragma once
// A filled rectangle, optionally with rounded corners: masks, shades,
// hit areas.

#include <cstdint>

#include "engine/display/node.h"

namespace engine {

class Shape : public Node {
 public:
  Shape() = default;
  Shape(Rect r, uint32_t color, double fillAlpha = 1.0, double radius = 0)
      : rect(r), color(color), fillAlpha(fillAlpha), radius(radius) {}

  Rect rect;
  uint32_t color = 0x000000;  // 0xRRGGBB
  double fillAlpha = 1.0;
  double radius = 0;

  std::optional<Rect> contentBounds() const override { return rect; }
};

}  // namespace engine
