#include "engine/render/sdl/turned_blit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// v / 255, rounded, for v up to 255 * 255.
inline uint32_t div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

inline uint32_t channel(uint32_t p, int shift) { return p >> shift & 0xFF; }

}  // namespace

void blitTurned(const PixelsView& source, const Matrix& toSource, uint32_t color, const PixelsView& target,
                const Rect& clip) {
  if (source.width <= 0 || source.height <= 0) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(clip.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(clip.y)));
  const int x1 = std::min(target.width, static_cast<int>(std::ceil(clip.right())));
  const int y1 = std::min(target.height, static_cast<int>(std::ceil(clip.bottom())));
  const uint32_t ca = color >> 24, cr = channel(color, 16), cg = channel(color, 8), cb = channel(color, 0);
  // Source positions in 16.16 fixed point, pixel centres on whole numbers.
  constexpr double kOne = 65536.0;
  constexpr int64_t kHalf = 1 << 15;
  const int64_t stepU = std::llround(toSource.a * kOne), stepV = std::llround(toSource.b * kOne);
  const int64_t endU = (int64_t(source.width) << 16) - kHalf, endV = (int64_t(source.height) << 16) - kHalf;
  const int lastX = source.width - 1, lastY = source.height - 1;
  for (int y = y0; y < y1; ++y) {
    Point start = toSource.apply({x0 + 0.5, y + 0.5});
    int64_t u = std::llround((start.x - 0.5) * kOne), v = std::llround((start.y - 0.5) * kOne);
    auto* out = reinterpret_cast<uint32_t*>(target.pixels + size_t(y) * target.pitch) + x0;
    for (int x = x0; x < x1; ++x, ++out, u += stepU, v += stepV) {
      if (u < -kHalf || v < -kHalf || u >= endU || v >= endV) continue;
      const int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
      const uint32_t fx = static_cast<uint32_t>(u >> 8) & 0xFF, fy = static_cast<uint32_t>(v >> 8) & 0xFF;
      const int xa = std::clamp(ix, 0, lastX), xb = std::clamp(ix + 1, 0, lastX);
      const auto* rowA = reinterpret_cast<const uint32_t*>(source.pixels + size_t(std::clamp(iy, 0, lastY)) * source.pitch);
      const auto* rowB =
          reinterpret_cast<const uint32_t*>(source.pixels + size_t(std::clamp(iy + 1, 0, lastY)) * source.pitch);
      const uint32_t p00 = rowA[xa], p10 = rowA[xb], p01 = rowB[xa], p11 = rowB[xb];
      const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
      auto mix = [&](int shift) {
        return (channel(p00, shift) * w00 + channel(p10, shift) * w10 + channel(p01, shift) * w01 +
                channel(p11, shift) * w11 + (1u << 15)) >> 16;
      };
      const uint32_t a = div255(mix(24) * ca);
      if (a == 0) continue;
      const uint32_t r = div255(mix(16) * cr), g = div255(mix(8) * cg), b = div255(mix(0) * cb);
      const uint32_t under = *out, keep = 255 - a;
      *out = 0xFF000000u | div255(r * a + channel(under, 16) * keep) << 16 | div255(g * a + channel(under, 8) * keep) << 8 |
             div255(b * a + channel(under, 0) * keep);
    }
  }
}

}  // namespace engine
