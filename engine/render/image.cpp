/*
 * Converts pixels between straight and multiplied alpha and spreads visible colour into clear
 * pixels, all in place on the image's own bytes. The conversions round to eight bits, so a round
 * trip can lose a level.
 */
#include "engine/render/image.h"

namespace engine {

void premultiply(Image& image) {
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    unsigned a = image.rgba[i + 3];
    // Adding 127 rounds to the nearest level: colour 200 at alpha 128 gives 25727 / 255 = 100.
    for (int c = 0; c < 3; ++c) image.rgba[i + c] = static_cast<uint8_t>((image.rgba[i + c] * a + 127) / 255);
  }
}

void unpremultiply(Image& image) {
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    unsigned a = image.rgba[i + 3];
    if (a == 0) {
      image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      // Colour 100 at alpha 128 gives 25564 / 128 = 199. A colour greater than its alpha would
      // pass 255, hence the clamp below.
      unsigned v = (image.rgba[i + c] * 255u + a / 2) / a;
      image.rgba[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
  }
}

void bleedEdges(Image& image) {
  // In place: only clear pixels change, and only visible ones are read.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y)[3] != 0) continue;
      unsigned sum[3] = {0, 0, 0}, count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
          const uint8_t* n = image.at(nx, ny);
          if (n[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += n[c];
          ++count;
        }
      }
      if (count == 0) continue;
      uint8_t* p = image.at(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / count);
    }
  }
}

}  // namespace engine
