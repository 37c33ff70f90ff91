/*
 * Applies glow and blur to an image in place. Channels are pulled out as planes of floats from 0
 * to 1, smoothed by repeated box blurs and written back as bytes by store. Colour is premultiplied
 * while it is worked on and straight in the image. filterMargin derives its sizes from the same
 * boxRadius and passes as the filters, so the two must change together.
 */
#include "engine/render/bitmap_filters.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A box of width 2r + 1 pixels per pass.
int boxRadius(double blur, double scale) { return std::max(0, static_cast<int>(std::lround(blur * scale / 2))); }
// Repeated box passes come closer to a smooth bell curve; the clamp makes at least one pass run.
int passes(int quality) { return std::clamp(quality, 1, 15); }

struct Plane {
  int w, h;
  std::vector<float> v;
};

// One box pass along a line of n values spaced by stride; `outside` stands in
// for pixels beyond the edge.
void boxLine(float* line, int n, int stride, int r, float outside, std::vector<float>& scratch) {
  // Results go to scratch because later windows still need the old values of the line.
  scratch.resize(n);
  double sum = outside * r;
  for (int i = 0; i <= r && i < n; ++i) sum += line[i * stride];
  sum += outside * std::max(0, r + 1 - n);
  const double inv = 1.0 / (2 * r + 1);
  for (int i = 0; i < n; ++i) {
    scratch[i] = static_cast<float>(sum * inv);
    int add = i + r + 1, drop = i - r;
    sum += add < n ? line[add * stride] : outside;
    sum -= drop >= 0 ? line[drop * stride] : outside;
  }
  for (int i = 0; i < n; ++i) line[i * stride] = scratch[i];
}

void blur(Plane& p, int rx, int ry, int count, float outside) {
  std::vector<float> scratch;
  for (int pass = 0; pass < count; ++pass) {
    if (rx > 0)
      for (int y = 0; y < p.h; ++y) boxLine(&p.v[static_cast<size_t>(y) * p.w], p.w, 1, rx, outside, scratch);
    if (ry > 0)
      for (int x = 0; x < p.w; ++x) boxLine(&p.v[x], p.h, p.w, ry, outside, scratch);
  }
}

// Premultiplying keeps the hidden colour of transparent pixels from bleeding into their neighbours
// during a blur. Alpha itself (c = 3) is never multiplied.
Plane channel(const Image& img, int c, bool premultiplied) {
  Plane p{img.width, img.height, std::vector<float>(static_cast<size_t>(img.width) * img.height)};
  for (size_t i = 0; i < p.v.size(); ++i) {
    float a = img.rgba[i * 4 + 3] / 255.0f;
    float v = img.rgba[i * 4 + c] / 255.0f;
    p.v[i] = (premultiplied && c != 3) ? v * a : v;
  }
  return p;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Writes a premultiplied colour back as straight alpha.
void store(uint8_t* px, const float rgb[3], float a) {
  px[3] = toByte(a);
  // Fully transparent pixels get black, which also avoids dividing by zero.
  for (int c = 0; c < 3; ++c) px[c] = a > 0 ? toByte(rgb[c] / a) : 0;
}

void applyGlow(Image& img, const GlowFilter& f, double scale) {
  Plane src = channel(img, 3, false);
  // src keeps the sharp alpha for masking, while g is blurred. An inner glow inverts g first, so
  // that what spreads into the shape is the emptiness around it.
  Plane g = src;
  if (f.inner)
    for (float& v : g.v) v = 1 - v;
  // Beyond the edge is empty: no shape for an outer glow, all hole for an inner one.
  blur(g, boxRadius(f.blurX, scale), boxRadius(f.blurY, scale), passes(f.quality), f.inner ? 1.0f : 0.0f);
  const float gc[3] = {((f.color >> 16) & 0xFF) / 255.0f, ((f.color >> 8) & 0xFF) / 255.0f,
                       (f.color & 0xFF) / 255.0f};
  const float strength = static_cast<float>(f.strength), alpha = static_cast<float>(std::clamp(f.alpha, 0.0, 1.0));
  for (size_t i = 0; i < src.v.size(); ++i) {
    uint8_t* px = &img.rgba[i * 4];
    float sa = src.v[i];
    // Strength is capped at 1 before alpha applies: a blurred value of 0.4 with strength 3 and
    // alpha 0.5 gives 0.5, not 0.6.
    float glow = std::min(1.0f, g.v[i] * strength) * alpha;
    float s[3] = {px[0] / 255.0f * sa, px[1] / 255.0f * sa, px[2] / 255.0f * sa};
    float out[3], outA;
    if (f.inner) {
      glow *= sa;  // only inside the shape, over it
      // The glow is laid over the shape, which keeps 1 - glow of itself; knockout drops the shape
      // and leaves the glow alone.
      float keep = f.knockout ? 0 : 1 - glow;
      for (int c = 0; c < 3; ++c) out[c] = gc[c] * glow + s[c] * keep;
      outA = glow + (f.knockout ? 0 : sa * (1 - glow));
    } else {
      // With glow 0.8 and coverage 0.25, 0.6 shows behind the shape and the total alpha is 0.85.
      float behind = glow * (1 - sa);  // only where the shape does not cover it
      for (int c = 0; c < 3; ++c) out[c] = gc[c] * behind + (f.knockout ? 0 : s[c]);
      outA = behind + (f.knockout ? 0 : sa);
    }
    store(px, out, outA);
  }
}

void applyBlur(Image& img, const BlurFilter& f, double scale) {
  int rx = boxRadius(f.blurX, scale), ry = boxRadius(f.blurY, scale);
  // Leaving early keeps the pixels exact, without a trip through floats and back.
  if (rx == 0 && ry == 0) return;
  Plane p[4] = {channel(img, 0, true), channel(img, 1, true), channel(img, 2, true), channel(img, 3, true)};
  for (auto& c : p) blur(c, rx, ry, passes(f.quality), 0.0f);
  for (size_t i = 0; i < p[3].v.size(); ++i) {
    float rgb[3] = {p[0].v[i], p[1].v[i], p[2].v[i]};
    store(&img.rgba[i * 4], rgb, p[3].v[i]);
  }
}

}  // namespace

// Margins add up because each filter spreads the result of the one before. A blurX of 4 at scale 2
// has radius 4, and 3 passes reach 12 pixels. An inner glow stays inside the shape and needs no
// room.
FilterMargin filterMargin(const FilterList& filters, double scale) {
  FilterMargin m;
  for (const Filter& f : filters) {
    if (auto* g = std::get_if<GlowFilter>(&f)) {
      if (g->inner) continue;
      m.x += boxRadius(g->blurX, scale) * passes(g->quality);
      m.y += boxRadius(g->blurY, scale) * passes(g->quality);
    } else if (auto* b = std::get_if<BlurFilter>(&f)) {
      m.x += boxRadius(b->blurX, scale) * passes(b->quality);
      m.y += boxRadius(b->blurY, scale) * passes(b->quality);
    }
  }
  return m;
}

void applyFilters(Image& image, const FilterList& filters, double scale) {
  if (image.empty()) return;
  for (const Filter& f : filters) {
    if (auto* g = std::get_if<GlowFilter>(&f)) applyGlow(image, *g, scale);
    else if (auto* b = std::get_if<BlurFilter>(&f)) applyBlur(image, *b, scale);
  }
}

}  // namespace engine
