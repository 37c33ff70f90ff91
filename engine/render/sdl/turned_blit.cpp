/*
 * Draws a picture through a matrix by walking the target's pixels and working out where each one's
 * centre falls in the source, so a turned picture has no holes. blitTurned() turns the clip into a
 * box of whole pixels inside the target, and blitRows() fills that box row by row. blitRows()
 * checks neither the box nor the source's size, so it needs both tested first.
 */
#include "engine/render/sdl/turned_blit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sdl/pixel_mix.h"

namespace engine {

namespace {

void blitRows(const PixelsView& source, const Matrix& toSource, uint32_t color, const PixelsView& target, int x0,
              int x1, int y0, int y1) {
  const bool plain = color == 0xFFFFFFFFu;
  // Source positions in 16.16 fixed point, pixel centres on whole numbers.
  constexpr double kOne = 65536.0;
  constexpr int64_t kHalf = 1 << 15;
  // One target pixel to the right moves the source position by (a, b). Rounding costs at most
  // 1/131072 of a pixel per step, and each row starts afresh from the matrix, so the error does
  // not build up down the picture.
  const int64_t stepU = std::llround(toSource.a * kOne), stepV = std::llround(toSource.b * kOne);
  // A source 4 pixels wide covers -0.5 to 3.5, which is -32768 up to but not including 229376.
  const int64_t endU = (int64_t(source.width) << 16) - kHalf, endV = (int64_t(source.height) << 16) - kHalf;
  const int lastX = source.width - 1, lastY = source.height - 1;
  // Narrows [from, to) to where start + step * (x - x0) may lie in [lo, hi),
  // a pixel wide on either side: the loop's own test has the last word.
  auto narrow = [x0](int64_t start, int64_t step, int64_t lo, int64_t hi, int& from, int& to) {
    // This coordinate stays the same along the row, so the row is wholly in or out; dividing by
    // the step would fail.
    if (step == 0) {
      if (start < lo || start >= hi) to = from;
      return;
    }
    double a = double(lo - start) / double(step), b = double(hi - start) / double(step);
    if (a > b) std::swap(a, b);
    from = std::max(from, x0 + static_cast<int>(std::floor(std::max(a, -1e9))) - 1);
    to = std::min(to, x0 + static_cast<int>(std::ceil(std::min(b, 1e9))) + 1);
  };
  for (int y = y0; y < y1; ++y) {
    Point start = toSource.apply({x0 + 0.5, y + 0.5});
    const int64_t u0 = std::llround((start.x - 0.5) * kOne), v0 = std::llround((start.y - 0.5) * kOne);
    int from = x0, to = x1;
    narrow(u0, stepU, -kHalf, endU, from, to);
    narrow(v0, stepV, -kHalf, endV, from, to);
    int64_t u = u0 + stepU * (from - x0), v = v0 + stepV * (from - x0);
    auto* out = reinterpret_cast<uint32_t*>(target.pixels + size_t(y) * target.pitch) + from;
    for (int x = from; x < to; ++x, ++out, u += stepU, v += stepV) {
      if (u < -kHalf || v < -kHalf || u >= endU || v >= endV) continue;
      // The shift rounds down for negatives too: u = -16384 (-0.25) gives ix = -1 and fx = 192.
      // Clamping then makes both neighbours pixel 0, so the outer half pixel takes the edge
      // colour.
      const int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
      const uint32_t fx = static_cast<uint32_t>(u >> 8) & 0xFF, fy = static_cast<uint32_t>(v >> 8) & 0xFF;
      const int xa = std::clamp(ix, 0, lastX), xb = std::clamp(ix + 1, 0, lastX);
      const auto* rowA = reinterpret_cast<const uint32_t*>(source.pixels + size_t(std::clamp(iy, 0, lastY)) * source.pitch);
      const auto* rowB =
          reinterpret_cast<const uint32_t*>(source.pixels + size_t(std::clamp(iy + 1, 0, lastY)) * source.pitch);
      const uint32_t p00 = rowA[xa], p10 = rowA[xb], p01 = rowB[xa], p11 = rowB[xb];
      // Most of a text's or a piece's box is clear.
      if (((p00 | p10 | p01 | p11) >> 24) == 0) continue;
      uint32_t p = mix(mix(p00, p10, fx), mix(p01, p11, fx), fy);
      if (!plain) p = tinted(p, color);
      if ((p >> 24) != 0) *out = over(*out, p);
    }
  }
}

}  // namespace

void blitTurned(const PixelsView& source, const Matrix& toSource, uint32_t color, const PixelsView& target,
                const Rect& clip) {
  if (source.width <= 0 || source.height <= 0) return;
  // Partly covered pixels count whole: a clip from 10.2 to 20.5 draws columns 10 to 20.
  const int x0 = std::max(0, static_cast<int>(std::floor(clip.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(clip.y)));
  const int x1 = std::min(target.width, static_cast<int>(std::ceil(clip.right())));
  const int y1 = std::min(target.height, static_cast<int>(std::ceil(clip.bottom())));
  if (x1 > x0 && y1 > y0) blitRows(source, toSource, color, target, x0, x1, y0, y1);
}

}  // namespace engine
