#pragma once
// Arithmetic on 32-bit pixels (0xAARRGGBB in a word) shared by what the
// processor draws.

#include <cstdint>

namespace engine {

// v / 255, rounded, for v up to 255 * 255.
inline uint32_t div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// p and q mixed, q weighing f / 256, two channels a multiply.
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t f) {
  const uint32_t rb = (((p & 0xFF00FF) * (256 - f) + (q & 0xFF00FF) * f) >> 8) & 0xFF00FF;
  const uint32_t ag = ((p >> 8 & 0xFF00FF) * (256 - f) + (q >> 8 & 0xFF00FF) * f) & 0xFF00FF00;
  return rb | ag;
}

// Each channel of p scaled by color's.
inline uint32_t tinted(uint32_t p, uint32_t color) {
  uint32_t out = 0;
  for (int shift : {24, 16, 8, 0}) out |= div255((p >> shift & 0xFF) * (color >> shift & 0xFF)) << shift;
  return out;
}

// p (straight alpha) over an opaque pixel under it.
inline uint32_t over(uint32_t under, uint32_t p) {
  const uint32_t a = p >> 24;
  return 0xFF000000u | (a == 255 ? p : mix(under, p, a + (a >> 7)));
}

}  // namespace engine
