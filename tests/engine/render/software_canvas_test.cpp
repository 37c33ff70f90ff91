#include "engine/render/sdl/software_canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Pixels {
  int w, h;
  std::vector<uint32_t> words;
  Pixels(int width, int height, uint32_t fill) : w(width), h(height), words(size_t(width) * height, fill) {}
  PixelsView view() { return {reinterpret_cast<uint8_t*>(words.data()), w * 4, w, h}; }
  uint32_t at(int x, int y) const { return words[size_t(y) * w + x]; }
};

// A large queue is drawn in bands by several threads: every row must be
// drawn exactly once, or a translucent layer shows twice or not at all.
TEST(SoftwareCanvas, BandsDrawEveryRowOnceAndCopiesStayInsideTheirClip) {
  Pixels target(333, 301, 0xFF000000);
  Pixels source(40, 30, 0xFF00FF00);
  source.words[0] = 0x00FFFFFF;  // its clear corner leaves what is under it
  SoftwareCanvas canvas;
  canvas.fill({0, 0, 333, 301}, 0x80FF0000, true);
  // Partly off the target, and cut by its clip.
  canvas.copy(nullptr, {0, 0, 40, 30}, source.view(), 320, -10, 0xFFFFFFFF, true, {0, 0, 330, 301});
  canvas.copy(nullptr, {0, 0, 40, 30}, source.view(), 100, 150, 0x80FFFFFF, true, {0, 0, 333, 301});
  canvas.drawInto(target.view());
  EXPECT_TRUE(canvas.empty());

  const uint32_t half = target.at(0, 0);
  EXPECT_NEAR(int(half >> 16 & 0xFF), 128, 1);
  EXPECT_EQ(half & 0xFFFF, 0u);
  for (int y = 0; y < target.h; ++y)
    for (int x : {0, 50, 332}) ASSERT_EQ(target.at(x, y), half) << x << "," << y;
  EXPECT_EQ(target.at(321, 0), 0xFF00FF00u);
  EXPECT_EQ(target.at(329, 19), 0xFF00FF00u);
  EXPECT_EQ(target.at(330, 5), half) << "past the clip";
  EXPECT_EQ(target.at(320, 20), half) << "below the copy";
  EXPECT_EQ(target.at(100, 150), half) << "the source's clear pixel";
  const uint32_t over = target.at(101, 151);  // half green over the half red
  EXPECT_NEAR(int(over >> 8 & 0xFF), 128, 1);
  EXPECT_NEAR(int(over >> 16 & 0xFF), 64, 1);
}

TEST(SoftwareCanvas, SaysWhichTextureAreasItsQueueReads) {
  Pixels source(64, 64, 0xFFFFFFFF);
  auto* page = reinterpret_cast<SDL_Texture*>(&source);
  auto* other = reinterpret_cast<SDL_Texture*>(&source.words);
  SoftwareCanvas canvas;
  canvas.copy(page, {10, 10, 20, 20}, source.view(), 0, 0, 0xFFFFFFFF, true, {0, 0, 100, 100});
  EXPECT_TRUE(canvas.reads(page, {25, 25, 10, 10}));
  EXPECT_FALSE(canvas.reads(page, {30, 10, 10, 10})) << "beside it on the same page";
  EXPECT_FALSE(canvas.reads(other, {10, 10, 20, 20}));
  Pixels target(100, 100, 0xFF000000);
  canvas.drawInto(target.view());
  EXPECT_FALSE(canvas.reads(page, {25, 25, 10, 10})) << "drawn and forgotten";
}

}  // namespace
}  // namespace engine
