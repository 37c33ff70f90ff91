#pragma once
// Bitmap filters a node can carry. Defaults are the usual ones of 2D tools.

#include <cstdint>
#include <variant>
#include <vector>

namespace engine {

struct GlowFilter {
  uint32_t color = 0xFF0000;  // 0xRRGGBB
  double alpha = 1.0;
  double blurX = 6, blurY = 6;
  double strength = 2;
  int quality = 1;  // blur passes
  bool inner = false;
  bool knockout = false;
  bool operator==(const GlowFilter&) const = default;
};

struct BlurFilter {
  double blurX = 4, blurY = 4;
  int quality = 1;
  bool operator==(const BlurFilter&) const = default;
};

using Filter = std::variant<GlowFilter, BlurFilter>;
using FilterList = std::vector<Filter>;

}  // namespace engine
