/*
 * Builds small stages of shapes, pictures, texts and groups, draws them through a hidden Screen
 * and checks the captured pixels and the screen's counters. The fixture opens a screen for the
 * renderer under test, and frame() draws the stage and reads it back. Many tests note a counter,
 * change one thing on the stage, draw again and compare, which shows whether rasters were reused,
 * frames skipped or textures let go. The stage is shared by the helpers and the tests, while the
 * cache and its counters belong to the screen, so opening another screen starts them afresh. The
 * last comparison draws the same pictures with OpenGL and with the software renderer.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/app/frame_step.h"
#include "engine/display/picture.h"
#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/render/drawn_soon.h"
#include "engine/render/png.h"
#include "engine/render/screen.h"
#include "engine/time/timer.h"
#include "engine/time/tween.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_save_dir.h"

using namespace engine;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0x000000;

// A 20 × 10 picture, solid blue, registered at its centre.
std::shared_ptr<PictureAsset> blueBar() {
  auto a = std::make_shared<PictureAsset>();
  // The name is the same at each call; tests that want bars told apart add a number to it.
  a->name = "test_blue_bar";
  a->width = 20;
  a->height = 10;
  a->originX = 10;
  a->originY = 5;
  a->svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
           R"(<rect width="20" height="10" fill="#0000ff"/></svg>)";
  return a;
}

// A square picture of one colour, by default big enough to get a texture
// of its own.
std::shared_ptr<PictureAsset> bigSquare(const std::string& fill, int side = 600) {
  auto a = std::make_shared<PictureAsset>();
  std::string s = std::to_string(side);
  a->name = "test_square_" + fill + "_" + s;
  a->width = a->height = side;
  a->svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + s + R"(" height=")" + s + R"(">)" +
           R"(<rect width=")" + s + R"(" height=")" + s + R"(" fill="#)" + fill + R"("/></svg>)";
  return a;
}

// An opaque picture of one colour over the whole stage.
std::shared_ptr<PictureAsset> stageCover(const std::string& fill) {
  auto a = std::make_shared<PictureAsset>();
  a->name = "test_cover_" + fill;
  a->width = kStageWidth;
  a->height = kStageHeight;
  a->svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1366" height="768">)"
           R"(<rect width="1366" height="768" fill="#)" + fill + R"("/></svg>)";
  return a;
}

std::shared_ptr<Shape> box(Rect r, uint32_t color) { return std::make_shared<Shape>(r, color); }

uint32_t rgbAt(const Image& img, int x, int y) {
  // Packs red, green and blue as 0xRRGGBB and drops alpha. The coordinates are not checked here,
  // so callers must keep them inside the image.
  const uint8_t* p = img.at(x, y);
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

::testing::AssertionResult colorIs(const Image& img, int x, int y, uint32_t want, int tolerance = 3) {
  // Checked first because rgbAt reads without looking at the bounds.
  if (x < 0 || y < 0 || x >= img.width || y >= img.height)
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the image";
  uint32_t got = rgbAt(img, x, y);
  // The tolerance holds for each channel by itself: with 3, #FFBDC1 passes for #FFBFBF, but one
  // channel off by 4 fails.
  for (int shift : {16, 8, 0}) {
    int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
    if (std::abs(g - w) > tolerance) {
      char msg[96];
      std::snprintf(msg, sizeof msg, "(%d, %d) is #%06X, wanted #%06X", x, y, got, want);
      return ::testing::AssertionFailure() << msg;
    }
  }
  return ::testing::AssertionSuccess();
}

// Every test draws through each renderer the game may use: OpenGL, and SDL's
// software renderer, where no GPU can draw.
class ScreenTest : public testing_support::EngineTest, public testing::WithParamInterface<const char*> {
 protected:
  // The window has the stage's own size, so in these tests a captured pixel has the same
  // coordinates as the stage unit it shows.
  void SetUp() override {
    EngineTest::SetUp();
    open(kStageWidth, kStageHeight);
  }
  // Replaces the fixture's screen. Tests call it again to get an empty texture cache and counters
  // from zero, or to set a budget, a window size or a raster folder; the stage and what it holds
  // stay as they are.
  void open(int w, int h, size_t textureBudget = ScreenOptions{}.textureBudget,
            const std::filesystem::path& rasterCache = {}) {
    // The old screen goes before the new one is made, so two never exist at once here.
    screen.reset();
    ScreenOptions o;
    o.textureBudget = textureBudget;
    o.rasterCache = rasterCache;
    o.mode = WindowMode::Hidden;
    o.vsync = false;
    o.width = w;
    o.height = h;
    // The hint chooses the renderer while the screen is opened and is cleared straight after, so
    // that it does not decide for screens opened elsewhere.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam());
    screen = Screen::open(o);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    ASSERT_TRUE(screen) << "the offscreen driver must give a " << GetParam() << " renderer";
  }
  // The result of draw() is ignored on purpose: when nothing changed it presents nothing, and
  // capture() still gives the frame shown last.
  Image frame(Capture what = Capture::Stage) {
    screen->draw(stage());
    Image img;
    EXPECT_TRUE(screen->capture(img, what));
    return img;
  }
  std::unique_ptr<Screen> screen;
};

TEST_P(ScreenTest, RectangleLandsOnItsPixelsAndSnapshotPngReadsBackTheSame) {
  stage().addChild(box({100, 50, 200, 100}, kRed));
  screen->draw(stage());
  // One file for each renderer: their tests may run at once.
  std::string path = ::testing::TempDir() + "render_rectangle_" + GetParam() + ".png";
  ASSERT_TRUE(screen->snapshot(path));
  Image img;
  ASSERT_TRUE(loadPng(path, img));
  std::remove(path.c_str());
  ASSERT_EQ(img.width, kStageWidth);
  ASSERT_EQ(img.height, kStageHeight);
  // The box covers x from 100 to 299 and y from 50 to 149. The probes take its first and last
  // pixels and the neighbours just beyond each side, with no tolerance, so a shift of one pixel
  // fails.
  EXPECT_TRUE(colorIs(img, 100, 50, kRed, 0));
  EXPECT_TRUE(colorIs(img, 299, 149, kRed, 0));
  EXPECT_TRUE(colorIs(img, 99, 100, kWhite, 0));
  EXPECT_TRUE(colorIs(img, 300, 100, kWhite, 0));
  EXPECT_TRUE(colorIs(img, 200, 49, kWhite, 0));
  EXPECT_TRUE(colorIs(img, 200, 150, kWhite, 0));
}

TEST_P(ScreenTest, RotatedScaledPictureFollowsItsWholeMatrix) {
  auto parent = std::make_shared<Container>();
  parent->x = 300;
  parent->y = 200;
  stage().addChild(parent);
  auto pic = std::make_shared<Picture>(blueBar());
  pic->x = 100;  // stage centre (400, 300)
  pic->y = 100;
  pic->rotation = 90;
  pic->scaleX = 3;  // the bar's 60-unit length now runs down the screen
  parent->addChild(pic);
  // Scaled to 60 by 10 and turned about its centre, the bar covers x from 395 to 405 and y from
  // 270 to 330. The probes at 273 and 327 lie 3 inside its ends, those at 266 and 334 lie 4
  // outside. Unturned it would reach from 370 to 430, so 380 and 420 would be blue.
  Image img = frame();
  EXPECT_TRUE(colorIs(img, 400, 300, kBlue));
  EXPECT_TRUE(colorIs(img, 398, 273, kBlue));
  EXPECT_TRUE(colorIs(img, 402, 327, kBlue));
  EXPECT_TRUE(colorIs(img, 400, 266, kWhite));
  EXPECT_TRUE(colorIs(img, 400, 334, kWhite));
  // Where the bar would be without its rotation.
  EXPECT_TRUE(colorIs(img, 420, 300, kWhite));
  EXPECT_TRUE(colorIs(img, 380, 300, kWhite));
}

TEST_P(ScreenTest, AlphaMultipliesDownTheTreeForShapesAndPictures) {
  auto half = std::make_shared<Container>();
  half->alpha = 0.5;
  stage().addChild(half);
  auto shade = box({0, 0, 100, 100}, kRed);
  shade->alpha = 0.5;
  half->addChild(shade);  // a quarter of red over white
  auto pic = std::make_shared<Picture>(blueBar());
  pic->x = 300;
  pic->y = 300;
  half->addChild(pic);  // half blue over white
  Image img = frame();
  // The box has 0.5 * 0.5 = 0.25 alpha: green and blue fall to 255 * 0.75 = 191, which is 0xBF.
  // The bar has 0.5, so red and green fall to about 128, or 0x80.
  EXPECT_TRUE(colorIs(img, 50, 50, 0xFFBFBF));
  EXPECT_TRUE(colorIs(img, 300, 300, 0x8080FF));
}

TEST_P(ScreenTest, MaskCutsChildAtTheMaskEdgeAndIsNotDrawnItself) {
  auto group = std::make_shared<Container>();
  group->addChild(box({0, 0, 400, 400}, kRed));
  stage().addChild(group);
  auto window = box({50, 50, 100, 80}, 0x00FF00);
  window->x = 50;  // the mask's stage bounds: (100, 50) to (200, 130)
  stage().addChild(window);
  group->setMask(window);
  Image img = frame();
  // The mask is green, so red here shows both that the group is let through and that the mask
  // itself is not painted. The last pixel inside is (199, 129); (300, 300) lies in the group but
  // outside the mask.
  EXPECT_TRUE(colorIs(img, 100, 50, kRed, 0));
  EXPECT_TRUE(colorIs(img, 199, 129, kRed, 0));
  EXPECT_TRUE(colorIs(img, 99, 60, kWhite, 0));
  EXPECT_TRUE(colorIs(img, 200, 60, kWhite, 0));
  EXPECT_TRUE(colorIs(img, 150, 130, kWhite, 0));
  EXPECT_TRUE(colorIs(img, 300, 300, kWhite, 0));
}

TEST_P(ScreenTest, HiddenAndTransparentNodesDrawNothing) {
  auto hidden = box({0, 0, 100, 100}, kRed);
  hidden->visible = false;
  stage().addChild(hidden);
  auto clear = std::make_shared<Container>();
  clear->alpha = 0;
  clear->addChild(box({200, 0, 100, 100}, kRed));
  stage().addChild(clear);
  auto hiddenParent = std::make_shared<Container>();
  hiddenParent->visible = false;
  hiddenParent->addChild(std::make_shared<Picture>(blueBar()));
  hiddenParent->x = hiddenParent->y = 500;
  stage().addChild(hiddenParent);
  // A visible box added after the hidden ones: it shows that skipping them does not stop the
  // drawing of what follows.
  stage().addChild(box({400, 0, 100, 100}, kRed));
  Image img = frame();
  EXPECT_TRUE(colorIs(img, 50, 50, kWhite, 0));
  EXPECT_TRUE(colorIs(img, 250, 50, kWhite, 0));
  EXPECT_TRUE(colorIs(img, 500, 500, kWhite, 0));
  EXPECT_TRUE(colorIs(img, 450, 50, kRed, 0));
}

// A glowing blue square at (300, 300), 100 on a side.
TEST_P(ScreenTest, GlowColoursPixelsJustOutsideTheShapeButNotFarAway) {
  // The same glow is set once on the shape itself and once on a group round it; both must give the
  // same kind of picture.
  for (bool onGroup : {false, true}) {
    SCOPED_TRACE(onGroup ? "glow on a group" : "glow on a leaf");
    stage().removeChildren();
    GlowFilter glow;
    glow.color = kRed;
    glow.blurX = glow.blurY = 10;
    auto square = box({300, 300, 100, 100}, kBlue);
    if (onGroup) {
      auto group = std::make_shared<Container>();
      group->addChild(square);
      group->filters = {glow};
      stage().addChild(group);
    } else {
      square->filters = {glow};
      stage().addChild(square);
    }
    Image img = frame();
    EXPECT_TRUE(colorIs(img, 350, 350, kBlue)) << "the glow must stay behind the shape";
    // The square ends at 299 and 400, so these points lie two or three pixels outside each side.
    // Red over white leaves red at 255 and lowers green and blue together; a blue tint would make
    // g and b differ.
    for (auto [x, y] : {std::pair{297, 350}, {402, 350}, {350, 297}, {350, 402}}) {
      uint32_t c = rgbAt(img, x, y);
      int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
      EXPECT_NEAR(r, 255, 3) << x << ", " << y;  // SDL's own blending rounds down
      EXPECT_LT(g, 235) << x << ", " << y << ": no glow just outside";
      EXPECT_NEAR(g, b, 3) << x << ", " << y << ": the glow is red, not the shape's colour";
    }
    // Thirty pixels from the edge, a blur of 10 must have faded out completely.
    EXPECT_TRUE(colorIs(img, 270, 350, kWhite));
    EXPECT_TRUE(colorIs(img, 430, 350, kWhite));
  }
}

TEST_P(ScreenTest, FilteredGroupRedrawsWhenAChildChangesButNotWhenItMoves) {
  auto group = std::make_shared<Container>();
  auto square = box({0, 0, 50, 50}, kBlue);
  group->addChild(square);
  group->filters = {GlowFilter{}};
  stage().addChild(group);
  frame();
  // Counted after the first frame, which makes the filtered raster; from here a higher count means
  // that something was made again.
  int made = screen->stats().rastersMade;
  group->x = 200;
  Image moved = frame();
  EXPECT_EQ(screen->stats().rastersMade, made) << "moving the group must reuse its filtered raster";
  EXPECT_TRUE(colorIs(moved, 225, 25, kBlue));
  // The change is made to a child, not to the group that carries the filter, so the group's raster
  // must depend on what its children show.
  square->color = 0x00FF00;
  Image changed = frame();
  EXPECT_TRUE(colorIs(changed, 225, 25, 0x00FF00)) << "a stale filtered raster was drawn";
}

TEST_P(ScreenTest, FilteredGroupsShowingTheSameShareOneRaster) {
  auto bar = blueBar();
  // Each call makes a new group and a new Picture over the one asset. Nothing but the content is
  // shared, so rasters can be matched only by what they show, not by node.
  auto glowing = [&](double x) {
    auto group = std::make_shared<Container>();
    group->addChild(std::make_shared<Picture>(bar));
    group->filters = {GlowFilter{}};
    group->x = x;
    stage().addChild(group);
    return group;
  };
  glowing(100);
  frame();
  int made = screen->stats().rastersMade;
  for (double x : {300, 500, 700}) glowing(x);
  Image img = frame();
  EXPECT_EQ(screen->stats().rastersMade, made) << "groups alike must not each be drawn and read back";
  // The bars are centred on y = 0, so their upper half is off the stage and row 0 runs through
  // their middle.
  for (int x : {300, 500, 700}) EXPECT_TRUE(colorIs(img, x, 0, kBlue)) << x;
}

TEST_P(ScreenTest, StillScreenPresentsNoFrameAndAChangePresentsOne) {
  stage().addChild(box({100, 100, 200, 100}, kRed));
  auto bar = std::make_shared<Picture>(blueBar());
  bar->x = 600;
  bar->y = 300;
  stage().addChild(bar);
  auto group = std::make_shared<Container>();
  group->addChild(box({0, 0, 40, 40}, kBlue));
  group->filters = {GlowFilter{}};
  stage().addChild(group);
  // Moving what is not drawn changes nothing on the screen.
  auto hidden = box({0, 0, 10, 10}, kBlack);
  hidden->visible = false;
  stage().addChild(hidden);
  // The tween and the timer below keep running for all thirty frames. Neither alters a drawn node,
  // so activity alone must not bring a frame to the window.
  Tween::create(hidden, "x", Ease::QuadOut, 0, 500, 5);
  auto ticking = Timer::create(0.1);
  ticking->start();

  Image before = frame();
  int presented = screen->stats().framesPresented;
  for (int i = 0; i < 30; ++i) {
    stepFrame();
    EXPECT_FALSE(screen->draw(stage())) << "frame " << i;
  }
  EXPECT_EQ(screen->stats().framesPresented, presented);
  Image still;
  ASSERT_TRUE(screen->capture(still));
  EXPECT_EQ(still.rgba, before.rgba) << "the window lost the frame it showed";

  // A tween of something drawn shows each of its frames, then stops showing.
  Tween::create(bar, "x", Ease::QuadOut, 600, 700, 0.5);
  int shown = 0;
  for (int i = 0; i < 30; ++i) {
    stepFrame();
    shown += screen->draw(stage());
  }
  // The tween lasts 0.5 seconds and the steps are a thirtieth of a second: 15 of the 30 draws show
  // a new place, the other 15 find the bar at rest.
  EXPECT_EQ(shown, 15);
  EXPECT_TRUE(colorIs(frame(), 700, 300, kBlue));
  group->getChildAt(0)->alpha = 0.5;
  EXPECT_TRUE(screen->draw(stage())) << "a child of a filtered group changed";
  EXPECT_FALSE(screen->draw(stage()));
  screen->invalidate();
  EXPECT_TRUE(screen->draw(stage())) << "a window that lost its content is drawn again";
  // The 17 are 15 frames of the tween, one for the child's alpha and one after invalidate(). The
  // frame() in between found nothing changed and adds none.
  EXPECT_EQ(screen->stats().framesPresented, presented + 17);

  // The game's window, whose frames nothing reads back, follows the same
  // rules and also draws only what changed into its frame texture.
  ScreenOptions o;
  o.mode = WindowMode::Hidden;
  o.vsync = false;
  o.readable = false;
  screen = Screen::open(o);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->draw(stage()));
  EXPECT_FALSE(screen->draw(stage()));
  bar->x = 650;
  EXPECT_TRUE(screen->draw(stage()));
  // The new screen counts from zero: its first frame and the one with the moved bar. The draw
  // between them presents nothing.
  EXPECT_EQ(screen->stats().framesPresented, 2);
  // The whole stage is 1366 * 768 = 1049088 pixels, so redrawing the bar's old and new places must
  // take fewer than 104908.
  EXPECT_LT(screen->stats().pixelsDrawn, kStageWidth * kStageHeight / 10);
}

TEST_P(ScreenTest, WhatMovesUnderAnOpaquePictureOverTheWholeStagePresentsNoFrame) {
  auto under = box({0, 0, 50, 50}, kRed);
  stage().addChild(under);
  auto cover = std::make_shared<Picture>(stageCover("00ff00"));
  stage().addChild(cover);
  auto over = box({600, 300, 50, 50}, kBlue);
  stage().addChild(over);
  frame();
  frame();  // the cover is known to be opaque once it has been rasterised
  int presented = screen->stats().framesPresented;
  for (int i = 0; i < 30; ++i) {
    under->x += 5;
    EXPECT_FALSE(screen->draw(stage())) << "frame " << i;
  }
  EXPECT_EQ(screen->stats().framesPresented, presented);
  // The box now covers x from 605 to 654. The probe at 652 lay outside its old right edge at 649,
  // so a stale frame would fail.
  over->x += 5;
  EXPECT_TRUE(colorIs(frame(), 652, 325, kBlue)) << "what lies over the cover still shows";
  // A cover that lets anything through hides nothing.
  cover->alpha = 0.99;
  frame();
  // At alpha 0.99 the cover no longer hides what is beneath, so this move must present a frame
  // although the difference is faint.
  under->x = 0;
  EXPECT_TRUE(screen->draw(stage()));
  cover->alpha = 1;
  cover->x = 1;
  frame();
  // With the cover at x = 1, column 0 is bare. The red box leaves that column as it goes from 0 to
  // 10, so one visible column is enough to need a new frame.
  under->x = 10;
  EXPECT_TRUE(screen->draw(stage())) << "a cover moved off the edge hides nothing";
}

TEST_P(ScreenTest, BlurSpreadsAnEdgeBothWays) {
  auto square = box({300, 300, 100, 100}, kBlack);
  square->filters = {BlurFilter{10, 10, 2}};
  stage().addChild(square);
  Image img = frame();
  EXPECT_TRUE(colorIs(img, 350, 350, kBlack));
  // Points three or four pixels either side of an edge. A sharp edge would give pure white outside
  // and pure black inside; a grey between 40 and 215 on both sides shows that the blur went both
  // ways.
  for (auto [x, y] : {std::pair{296, 350}, {303, 350}, {350, 403}}) {
    int grey = img.at(x, y)[0];
    EXPECT_GT(grey, 40) << x << ", " << y;
    EXPECT_LT(grey, 215) << x << ", " << y;
  }
  EXPECT_TRUE(colorIs(img, 280, 350, kWhite));
}

TEST_P(ScreenTest, RastersEvictedOverTheBudgetAreMadeAgainWhenNeeded) {
  // A square takes 600 * 600 * 4 = 1440000 bytes. Two make 2880000, three make 4320000, and the
  // budget is 4194304.
  const size_t budget = 4 << 20;  // room for two of the squares, not three
  open(kStageWidth, kStageHeight, budget);
  const uint32_t colors[] = {kRed, 0x00FF00, kBlue};
  std::shared_ptr<PictureAsset> squares[] = {bigSquare("ff0000"), bigSquare("00ff00"), bigSquare("0000ff")};
  int made = 0;
  // Coming back to square 0 is the case that matters: its raster has gone by then, so the count
  // must rise again and the colour must still be right.
  for (int i : {0, 1, 2, 0}) {
    stage().removeChildren();
    stage().addChild(std::make_shared<Picture>(squares[i]));
    Image img = frame();
    EXPECT_TRUE(colorIs(img, 300, 300, colors[i])) << "square " << i;
    EXPECT_LE(screen->stats().textureBytes, budget);
    EXPECT_GT(screen->stats().rastersMade, made) << "square " << i << " should have been made (again)";
    made = screen->stats().rastersMade;
  }
}

// A screen of its own: a cover over the whole stage, one big square and a
// row of small bars, each of its own colour, so that no two screens share a
// raster.
NodePtr screenOf(int n) {
  char fill[8];
  // Each channel stays within 0 to 255 and so takes two digits: six in all and the ending null fit
  // in the eight bytes. Screen 1 gives 28e146, from 40, 225 and 70. Tests that check these colours
  // repeat the formula, so change them together.
  std::snprintf(fill, sizeof fill, "%02x%02x%02x", 40 * n % 256, 255 - 30 * n % 256, 20 + 50 * n % 200);
  auto root = std::make_shared<Container>();
  root->addChild(std::make_shared<Picture>(stageCover(fill)));
  auto square = std::make_shared<Picture>(bigSquare(fill));
  square->x = 100;
  root->addChild(square);
  for (int i = 0; i < 12; ++i) {
    auto bar = blueBar();
    // With fewer than 100 bars to a screen, n * 100 + i gives each bar of each screen a name of
    // its own.
    bar->name += std::to_string(n * 100 + i);
    bar->svg.replace(bar->svg.find("0000ff"), 6, fill);
    auto p = std::make_shared<Picture>(bar);
    p->x = 800 + 30 * i;
    p->y = 100 + 20 * n;
    // Four bars each are drawn 20, 40 and 60 wide and 10 high: 4800 pixels, or 19200 bytes at four
    // bytes a pixel, which is well under kSmallRasters.
    p->scaleX = 1 + i % 3;
    root->addChild(p);
  }
  return root;
}

// What the 12 small bars of a screen weigh, pages aside, with room to spare.
constexpr size_t kSmallRasters = 64 << 10;

// Shows screen n in place of what the stage held, and draws until it settles.
// Its pictures are the same each time (kept in made), as the library's are.
void showScreen(Screen& screen, std::map<int, NodePtr>& made, int n) {
  if (!made.contains(n)) made[n] = screenOf(n);
  // The old screen leaves the stage but its nodes live on in made, so rasters must be let go
  // because they are not shown, not because their nodes died.
  stage().removeChildren();
  stage().addChild(made[n]);
  for (int i = 0; i < 3; ++i) screen.draw(stage());
}

TEST_P(ScreenTest, WhatAScreenNoLongerShowsIsLetGoOnceTheNextOneSettles) {
  std::map<int, NodePtr> made;
  // What each screen's rasters weigh in a cache that saw no other screen.
  size_t alone[3];
  for (int n = 0; n < 3; ++n) {
    // A new screen for each n, so that the weight measured holds nothing from the others and can
    // serve as the limit below.
    open(kStageWidth, kStageHeight);
    showScreen(*screen, made, n);
    alone[n] = screen->stats().textureBytes;
    // The cover alone is 1366 * 768 * 4 = 4196352 bytes; a smaller figure would mean that the
    // screen was not held, and the limit would prove nothing.
    EXPECT_GT(alone[n], size_t{2} << 20) << "screen " << n;
  }
  open(kStageWidth, kStageHeight);
  // One cache now goes through all three screens and back to the first, whose large rasters have
  // to be made anew.
  for (int n : {0, 1, 2, 0}) {
    showScreen(*screen, made, n);
    // Give or take the old screen's few small rasters on a page still shown.
    EXPECT_LE(screen->stats().textureBytes, alone[n] + kSmallRasters) << "screen " << n << ": the one before is still held";
    Image img = frame();
    char fill[8];
    std::snprintf(fill, sizeof fill, "%02x%02x%02x", 40 * n % 256, 255 - 30 * n % 256, 20 + 50 * n % 200);
    EXPECT_TRUE(colorIs(img, 400, 300, std::stoul(fill, nullptr, 16), 0)) << "screen " << n;
    // The centre of the screen's first bar. Everything on one screen has one colour, so a raster
    // or page place left over from another screen would show as a wrong colour.
    EXPECT_TRUE(colorIs(img, 800, 100 + 20 * n, std::stoul(fill, nullptr, 16), 0)) << "screen " << n;
  }
}

TEST_P(ScreenTest, AWalkThroughManyScreensHoldsNoMoreThanTheLargestOfThem) {
  std::map<int, NodePtr> made;
  // The heaviest screen sets the limit, measured with a fresh cache for each. The walk afterwards
  // uses one cache for 24 changes, so anything kept by mistake adds up over the rounds.
  size_t largest = 0;
  for (int n = 0; n < 8; ++n) {
    open(kStageWidth, kStageHeight);
    showScreen(*screen, made, n);
    largest = std::max(largest, screen->stats().textureBytes);
  }
  open(kStageWidth, kStageHeight);
  for (int round = 0; round < 3; ++round)
    for (int n = 0; n < 8; ++n) {
      showScreen(*screen, made, n);
      EXPECT_LE(screen->stats().textureBytes, largest + kSmallRasters) << "round " << round << ", screen " << n;
    }
}

TEST_P(ScreenTest, AtlasPagesAreAddedOnlyAsTheirPicturesNeedRoom) {
  // The driver may clear a page whole when it is made: a few small
  // pictures must not hold a page many times their size.
  constexpr size_t kPage = size_t{1024} * 1024 * 4;
  for (int i = 0; i < 12; ++i) {
    auto bar = blueBar();
    // Different names keep the twelve bars from being taken for one picture.
    bar->name += std::to_string(i);
    auto p = std::make_shared<Picture>(bar);
    p->x = 100 + 30 * i;
    p->y = 100;
    stage().addChild(p);
  }
  frame();
  // Where the processor draws, every raster has a texture of its own.
  const size_t page = std::string(GetParam()) == "software" ? 0 : kPage;
  size_t bars = screen->stats().textureBytes;
  // The lower limit shows that the OpenGL renderer really put the bars on a page; without it the
  // upper limit would say little.
  EXPECT_GE(bars, page);
  EXPECT_LE(bars, page + kSmallRasters) << "a few small pictures hold more than one page";
  // Ten squares that each fit on a page: more pages, as many as they need.
  constexpr int kSide = 400;
  for (int i = 0; i < 10; ++i) {
    char fill[8];
    std::snprintf(fill, sizeof fill, "%02x40%02x", 20 * i, 200 - 10 * i);
    auto p = std::make_shared<Picture>(bigSquare(fill, kSide));
    p->x = 90 * i;
    p->y = 300;
    stage().addChild(p);
  }
  Image img = frame();
  // The last square has i = 9: 20 * 9 = 180 is B4, the middle is 40, and 200 - 90 = 110 is 6E. It
  // starts at x = 810, so the probe is at its centre.
  EXPECT_TRUE(colorIs(img, 90 * 9 + 200, 500, 0xB4406E, 0));
  size_t squares = screen->stats().textureBytes - bars;
  // Ten squares are 6400000 bytes. A page of 1024 by 1024 holds four of them, two by two, so ten
  // fill at most three pages, 12582912 bytes; the upper limit of 16994304 leaves room for that but
  // not for a page to each square.
  const size_t pixels = size_t{10} * kSide * kSide * 4;
  EXPECT_GE(squares, pixels) << "the squares are not all held";
  EXPECT_LE(squares, 2 * pixels + kPage) << "pages were added beyond what the squares need";
}

TEST_P(ScreenTest, AScreenShownAgainAfterItsRastersWentDrawsTheSameBytes) {
  // Scaled and turned, so that its pictures' texture coordinates show.
  std::map<int, NodePtr> made;
  auto root = std::static_pointer_cast<Container>(screenOf(0));
  // Children 0 and 1 are the cover and the big square, which stay straight; the bars start at 2.
  for (size_t i = 2; i < root->children().size(); ++i) {
    root->children()[i]->rotation = 7.0 * i;
    root->children()[i]->scaleY = 1.3;
  }
  // Put in the map by hand, so that showScreen finds this turned version and does not build a
  // plain one.
  made[0] = root;
  showScreen(*screen, made, 0);
  Image before = frame();
  showScreen(*screen, made, 1);
  int made1 = screen->stats().rastersMade;
  showScreen(*screen, made, 0);
  // At least the two large rasters must be new. The bars may have survived on a shared page, so
  // they are not counted.
  EXPECT_GE(screen->stats().rastersMade, made1 + 2) << "screen 0's cover and square should have been made again";
  Image after = frame();
  EXPECT_TRUE(before.rgba == after.rgba) << "screen 0 drawn again differs";
}

TEST_P(ScreenTest, WhatAnAnimatedScreenStopsShowingGoesAfterAFewSecondsOfFrames) {
  std::map<int, NodePtr> made;
  // The stage is never still: a bar keeps moving, so the cache never settles.
  auto mover = box({0, 700, 40, 40}, kRed);
  // The tween runs for 100 seconds, far longer than the test, so each step moves the box and there
  // is no still frame.
  auto keep = Tween::create(mover, "x", Ease::Linear, 0, 1000, 100);
  showScreen(*screen, made, 0);
  size_t first = screen->stats().textureBytes;
  stage().removeChildren();
  stage().addChild(screenOf(1));
  stage().addChild(mover);
  screen->draw(stage());
  stepFrame();
  screen->draw(stage());
  // Taken while the rasters of both screens are held; the first check below makes sure of that, or
  // the later drop would prove nothing.
  size_t both = screen->stats().textureBytes;
  EXPECT_GT(both, first);
  // 120 steps of a thirtieth of a second are four seconds. No budget is set and no frame is still,
  // so the time since the rasters were last shown must be enough to let them go.
  for (int i = 0; i < 120; ++i) {
    stepFrame();
    screen->draw(stage());
  }
  EXPECT_LT(screen->stats().textureBytes, both) << "screen 0's rasters are still held";
}

// Curves, a gradient and half-clear edges, glowing: pixels that would show a
// raster read back wrong.
std::shared_ptr<PictureAsset> detailedPicture(const std::string& fill) {
  auto a = std::make_shared<PictureAsset>();
  a->name = "test_detailed_" + fill;
  a->width = 90;
  a->height = 70;
  // The ellipse's string has a delimiter of its own because its fill ends in a bracket and a
  // quote, which would close a plain raw string early.
  a->svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="70"><defs>)"
           R"(<linearGradient id="g"><stop offset="0" stop-color="#)" + fill +
           R"("/><stop offset="1" stop-color="#ffffff" stop-opacity="0.3"/></linearGradient></defs>)"
           R"svg(<ellipse cx="45" cy="35" rx="41" ry="29" fill="url(#g)" stroke="#223344" stroke-width="3"/></svg>)svg";
  return a;
}

TEST_P(ScreenTest, RasterCacheGivesTheFreshPixelsAndADamagedEntryIsMadeAgain) {
  testing_support::TempSaveDir dir;
  const auto folder = dir.path() / "rasters";
  for (int i = 0; i < 2; ++i) {
    auto pic = std::make_shared<Picture>(detailedPicture(i ? "ff8800" : "3366cc"));
    pic->x = 100 + 300 * i;
    pic->y = 200;
    pic->scaleX = pic->scaleY = 1.7;
    pic->filters = {GlowFilter{0x00AA00, 1, 10, 10, 2, 1}};
    stage().addChild(pic);
  }
  // A blurred group is drawn by the renderer and read back: kept too.
  auto group = std::make_shared<Container>();
  group->addChild(std::make_shared<Picture>(detailedPicture("aa22aa")));
  group->addChild(box({20, 10, 30, 30}, kRed));
  group->filters = {BlurFilter{5, 5, 1}};
  group->x = 300;
  group->y = 500;
  group->rotation = 10;
  stage().addChild(group);
  // Drawn by the screen that SetUp opened, which has no raster folder; this is the picture that
  // all four runs must match byte for byte.
  const Image fresh = frame();
  struct Run {
    const char* what;
    int fromDisk, madeInDraw;
  };
  // The runs depend on their order: the first fills the folder, the second reads two pictures and
  // the group from it, the third finds the files cut in half and writes them again, and the fourth
  // reads the mended ones. With the group's raster loaded, the picture inside it is not needed, so
  // nothing is made in the draw.
  for (const Run& run : {Run{"first run: nothing on disk", 0, 2}, Run{"second run", 3, 0}, Run{"after damage", 0, 2},
                         Run{"after mending", 3, 0}}) {
    SCOPED_TRACE(run.what);
    if (std::string(run.what) == "after damage")
      for (auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::resize_file(entry.path(), std::filesystem::file_size(entry.path()) / 2);
    // A new screen each time has no textures in memory, so the folder is the one thing carried
    // from run to run.
    open(kStageWidth, kStageHeight, ScreenOptions{}.textureBudget, folder);
    Image img = frame();
    EXPECT_EQ(screen->stats().rastersFromDisk, run.fromDisk);
    // The pictures are made on workers; the group and the picture in it,
    // when made, by the drawing.
    EXPECT_EQ(screen->stats().rasterisedInDraw, run.madeInDraw);
    EXPECT_TRUE(img.rgba == fresh.rgba) << "the frame differs from one drawn without a raster cache";
  }
}

// A screen about to show: two pictures, a text, a rounded box and four
// groups glowing each in its colour: eight rasters.
std::shared_ptr<Container> nextScreen() {
  auto screen = std::make_shared<Container>();
  for (int i = 0; i < 2; ++i) {
    auto pic = std::make_shared<Picture>(detailedPicture(i ? "11aa44" : "cc3311"));
    pic->x = 200 + 400 * i;
    pic->y = 150;
    pic->rotation = 15 * i;
    screen->addChild(pic);
  }
  TextFormat f;
  f.size = 40;
  auto text = std::make_shared<TextField>("¿Cuánto es 7 + 5?", f, Rect{0, 0, 500, 60});
  text->y = 400;
  screen->addChild(text);
  screen->addChild(std::make_shared<Shape>(Rect{900, 400, 200, 120}, 0x3355DD, 1.0, 24));
  // The four groups hold the same bar and differ in glow colour, so they cannot share one raster.
  for (uint32_t glow : {0xFFAA00, 0x00AAFF, 0xAA00FF, 0x00FF66}) {
    auto group = std::make_shared<Container>();
    group->addChild(std::make_shared<Picture>(blueBar()));
    group->filters = {GlowFilter{glow, 1, 8, 8, 2, 1}};
    // Four children come before the groups, so the groups stand at x = 100, 400, 700 and 1000.
    group->x = 100 + 300 * (screen->numChildren() - 4);
    group->y = 600;
    group->scaleX = group->scaleY = 3;
    screen->addChild(group);
  }
  return screen;
}

TEST_P(ScreenTest, ScreenDrawnSoonIsMadeAFewRastersAFrameAheadAndItsFirstFrameMakesNone) {
  Image withoutAhead;
  // The plain round must come first, because its frame is what the prepared round is compared
  // with.
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "handed to drawSoon" : "not handed over");
    // Both rounds start with an empty cache; otherwise the second would find the rasters of the
    // first and pass without preparing anything.
    open(kStageWidth, kStageHeight);
    stage().removeChildren();
    stage().addChild(box({0, 0, 300, 200}, kRed));  // what shows before
    frame();
    auto next = nextScreen();
    if (ahead) {
      drawSoon(next);
      // The screen still shows the same: nothing presented. The frame they
      // are handed over on is left to the screen entered then; after it,
      // the pictures go to the workers, the text and the box are made, and
      // three of the groups (each drawn and read back).
      screen->draw(stage());
      EXPECT_EQ(screen->stats().preparedAhead, 0);
      screen->draw(stage());
      // Two pictures, the text, the box and three groups make 7; the fourth group waits for the
      // next draw.
      EXPECT_EQ(screen->stats().preparedAhead, 7) << "a few groups a frame, not all at once";
      screen->draw(stage());
      EXPECT_EQ(screen->stats().preparedAhead, 8);
      finishDrawnSoon();
    }
    // Read just before the screen goes on the stage, so the difference afterwards belongs to the
    // change frame alone.
    int made = screen->stats().rasterisedInDraw;
    stage().addChild(next);
    Image img = frame();
    if (ahead) {
      EXPECT_EQ(screen->stats().rasterisedInDraw, made) << "the change frame only uploads";
      EXPECT_TRUE(img.rgba == withoutAhead.rgba) << "made ahead, the frame must be the same";
    } else {
      EXPECT_GE(screen->stats().rasterisedInDraw, made + 3);
      withoutAhead = img;
    }
  }
}

// A texture of its own is cleared when made, then filled: for a big
// picture, milliseconds that a quiet frame before can take.
TEST_P(ScreenTest, ABigPictureDrawnSoonGoesUpIntoItsTextureOnAQuietFrameBeforeTheOneThatShowsIt) {
  stage().addChild(box({0, 0, 300, 200}, kRed));
  frame();
  auto next = std::make_shared<Container>();
  auto square = std::make_shared<Picture>(bigSquare("2266aa"));
  square->x = 400;
  square->y = 100;
  next->addChild(square);
  // The order matters: the first draw is the frame of the handover, the second starts the picture,
  // finishDrawnSoon() follows, and the next unchanged frame has the finished raster to upload. The
  // node goes on the stage after that.
  drawSoon(next);
  screen->draw(stage());
  screen->draw(stage());
  finishDrawnSoon();
  screen->draw(stage());  // nothing changed: a quiet frame
  EXPECT_EQ(screen->stats().texturesUpAhead, 1);
  int made = screen->stats().rasterisedInDraw;
  stage().addChild(next);
  Image img = frame();
  // An unchanged count shows that the raster prepared ahead was used; the colours then show that
  // it holds the right picture and that the old box is still there.
  EXPECT_EQ(screen->stats().rasterisedInDraw, made);
  EXPECT_TRUE(colorIs(img, 700, 400, 0x2266AA));
  EXPECT_TRUE(colorIs(img, 100, 100, kRed));
}

// "WW" at 60 units in a 300 x 100 box at (100, 100).
std::shared_ptr<TextField> showWW(uint32_t colour) {
  TextFormat f;
  f.size = 60;
  f.color = colour;
  auto field = std::make_shared<TextField>("WW", f, Rect{0, 0, 300, 100});
  field->x = 100;
  field->y = 100;
  // The field goes on the stage at once, above whatever is there, so callers add their other nodes
  // first.
  stage().addChild(field);
  return field;
}

// Everything a frame can draw, overlapping, over a backdrop that is drawn
// without blending once it is known to be opaque.
struct Scene {
  std::shared_ptr<Picture> backdrop, bar;
  std::shared_ptr<Shape> red, blue;
  std::shared_ptr<Container> group;
  std::shared_ptr<TextField> text;
};

// Adds its nodes to the stage from back to front and does not clear it, so a test that calls this
// repeatedly must empty the stage itself. The handles let each change reach one node.
Scene makeScene() {
  Scene s;
  s.backdrop = std::make_shared<Picture>(stageCover("00c000"));
  stage().addChild(s.backdrop);
  s.red = box({200, 200, 120, 80}, kRed);
  s.blue = box({260, 240, 120, 80}, kBlue);
  s.blue->alpha = 0.6;
  stage().addChild(s.red);
  stage().addChild(s.blue);
  s.bar = std::make_shared<Picture>(blueBar());
  // The fractions put the bar's edges between pixels, where a wrong redraw area would leave
  // blended pixels behind.
  s.bar->x = 500.3;
  s.bar->y = 300.6;
  s.bar->scaleX = s.bar->scaleY = 2.5;
  stage().addChild(s.bar);
  s.group = std::make_shared<Container>();
  s.group->addChild(box({0, 0, 40, 40}, kRed));
  s.group->x = 700;
  s.group->y = 400;
  s.group->filters = {GlowFilter{}};
  stage().addChild(s.group);
  s.text = showWW(kBlack);
  return s;
}

TEST_P(ScreenTest, AFrameDrawnOnlyWhereThingsChangedMatchesOneDrawnWhole) {
  // Each entry changes a fresh scene in one way: moves, turns, removal, order, alpha, text and
  // what lies inside a filtered group. A new way for nodes to change belongs here.
  const struct {
    const char* what;
    std::function<void(Scene&)> change;
  } kChanges[] = {
      {"a picture moved by less than a pixel", [](Scene& s) { s.bar->x += 0.4; }},
      {"a picture moved far", [](Scene& s) { s.bar->x += 300; }},
      {"a picture turned", [](Scene& s) { s.bar->rotation += 7; }},
      {"a box taken away", [](Scene& s) { stage().removeChild(s.red.get()); }},
      {"a box added", [](Scene&) { stage().addChild(box({900, 100, 30, 30}, kBlack)); }},
      {"two overlapping boxes swapped", [](Scene& s) { stage().swapChildren(s.red.get(), s.blue.get()); }},
      {"a box fading", [](Scene& s) { s.blue->alpha = 0.3; }},
      {"a text changed", [](Scene& s) { s.text->setText("MM"); }},
      {"a glowing group's child moved", [](Scene& s) { s.group->getChildAt(0)->x += 3; }},
      {"a glowing group moved", [](Scene& s) { s.group->x -= 2.5; }},
      {"the backdrop hidden", [](Scene& s) { s.backdrop->visible = false; }},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.what);
    stage().removeChildren();
    Scene scene = makeScene();
    // The scene is built anew for each case, and this has it drawn whole, so an error in one case
    // cannot carry over to the next.
    screen->invalidate();
    frame();
    frame();  // the backdrop is known to be opaque once rasterised
    c.change(scene);
    ASSERT_TRUE(screen->draw(stage()));
    Image partial;
    ASSERT_TRUE(screen->capture(partial));
    // The same stage is drawn again from nothing and gives the reference. A difference means that
    // the area redrawn for the change was too small or was drawn in the wrong order.
    screen->invalidate();
    Image whole = frame();
    EXPECT_TRUE(partial.rgba == whole.rgba) << "pixels left from the frame before";
  }
}

TEST_P(ScreenTest, AMovingPieceRedrawsOnlyItsPlaceAndLeavesNoTrail) {
  Scene scene = makeScene();
  frame();
  frame();
  auto piece = box({0, 0, 30, 30}, kBlack);
  piece->x = 100;
  piece->y = 600;
  stage().addChild(piece);
  frame();
  Tween::create(piece, "x", Ease::QuadOut, 100, 1000, 1);
  for (int i = 0; i < 30; ++i) {
    stepFrame();
    ASSERT_TRUE(screen->draw(stage())) << "frame " << i;
    long drawn = screen->stats().pixelsDrawn;
    EXPECT_GT(drawn, 30 * 30) << "frame " << i;
    // The limit is 3844 + 6000 = 9844 pixels, against 1049088 for the stage. The tween is fastest
    // at its start: the first of 30 steps covers 900 * (1 - (29/30)^2), about 59 units, so even
    // there the old and new places of a 30 by 30 box stay well below it.
    EXPECT_LT(drawn, 2 * 31 * 62 + 30 * 200) << "frame " << i << " drew more than the piece's old and new places";
  }
  Image last;
  ASSERT_TRUE(screen->capture(last));
  // The centre of the piece's starting place must show the backdrop again, and the centre of its
  // final place, at 1000 + 15, must be black.
  EXPECT_TRUE(colorIs(last, 115, 615, 0x00C000, 0)) << "the piece left its first place";
  EXPECT_TRUE(colorIs(last, 1015, 615, kBlack, 0));
  screen->invalidate();
  EXPECT_TRUE(last.rgba == frame().rgba) << "a trail was left behind";
}

TEST_P(ScreenTest, AWindowOrARendererThatLostItsPixelsIsShownTheSameFrameAgain) {
  // The flag tells the two ways to recover apart: an exposed window needs just the kept frame
  // presented again, while lost textures mean that the frame itself has to be drawn.
  const struct {
    const char* what;
    std::function<void(Screen&)> lose;
    bool redrawn;  // the whole frame drawn again, or only shown again
  } kLosses[] = {
      {"the window exposed", [](Screen& s) { s.exposed(); }, false},
      {"the render targets' pixels lost", [](Screen& s) { s.texturesLost(false); }, true},
      {"every texture lost", [](Screen& s) { s.texturesLost(true); }, true},
  };
  Scene scene = makeScene();
  frame();
  Image before = frame();
  for (const auto& c : kLosses) {
    SCOPED_TRACE(c.what);
    int presented = screen->stats().framesPresented;
    c.lose(*screen);
    ASSERT_TRUE(screen->draw(stage()));
    // Either 0 or the full 1049088 pixels: nothing in the scene changed, so a partial redraw would
    // be wrong in all three cases.
    EXPECT_EQ(screen->stats().pixelsDrawn, c.redrawn ? long(kStageWidth) * kStageHeight : 0);
    EXPECT_FALSE(screen->draw(stage())) << "shown once, then still again";
    EXPECT_EQ(screen->stats().framesPresented, presented + 1);
    Image after;
    ASSERT_TRUE(screen->capture(after));
    EXPECT_TRUE(after.rgba == before.rgba);
  }
}

TEST_P(ScreenTest, DecorationAloneIsShownEveryFewFramesAndAnythingElseAtOnce) {
  // Opened by hand because the fixture's open() has no argument for ambientEvery.
  ScreenOptions o;
  o.mode = WindowMode::Hidden;
  o.vsync = false;
  o.ambientEvery = 3;
  screen = Screen::open(o);
  ASSERT_TRUE(screen);
  auto layer = std::make_shared<Container>();
  layer->ambient = true;
  auto drifting = box({0, 0, 20, 20}, kBlue);
  layer->addChild(drifting);
  stage().addChild(layer);
  auto other = box({600, 300, 20, 20}, kRed);
  stage().addChild(other);
  frame();
  std::string shown;
  for (int i = 0; i < 9; ++i) {
    drifting->x += 1;
    if (i == 4) other->x += 1;
    shown += screen->draw(stage()) ? 'x' : '.';
  }
  // One character a draw. Decoration waits through 0 and 1 and shows at 2. At 4 the other box
  // moves and is shown at once, which starts the wait again: 5 and 6 are held back and 7 shows.
  EXPECT_EQ(shown, "..x.x..x.");
  // What is shown is where the decoration is now.
  EXPECT_TRUE(colorIs(frame(), 9 + 5, 5, kBlue, 0));
}

TEST_P(ScreenTest, TextIsDrawnInsideItsBoxInItsColour) {
  showWW(kBlack);
  Image img = frame();
  int dark = 0, outside = 0;
  for (int y = 0; y < kStageHeight; ++y)
    for (int x = 0; x < kStageWidth; ++x) {
      if (rgbAt(img, x, y) == kWhite) continue;
      // Any pixel that is not pure white counts here, so even a faint smoothed edge beyond the box
      // fails the test.
      outside += !(x >= 100 && x < 400 && y >= 100 && y < 200);
      // Counts nearly black pixels and leaves out the grey edges, so a text drawn too pale does
      // not pass.
      dark += img.at(x, y)[0] < 40;
    }
  EXPECT_EQ(outside, 0) << "ink outside the box";
  EXPECT_GT(dark, 500) << "the text's strokes were not drawn";
}

TEST_P(ScreenTest, OutlinedTextRingsItsGlyphsInTheOutlineColourUnderTheirOwn) {
  auto field = showWW(kWhite);
  // Draws a frame at each call, so it sees changes made since the last one. It wants the exact
  // colour, so blended edge pixels are not counted.
  auto count = [this](uint32_t colour) {
    Image img = frame();
    int n = 0;
    for (int y = 100; y < 200; ++y)
      for (int x = 100; x < 400; ++x) n += rgbAt(img, x, y) == colour;
    return n;
  };
  EXPECT_EQ(count(kBlue), 0) << "no outline unless asked";
  TextFormat f = field->format();
  f.outline = 3;
  f.outlineColor = kBlue;
  field->setFormat(f);
  // White glyphs on white: only their band shows, and it leaves their
  // insides white.
  EXPECT_GT(count(kBlue), 500) << "the band round the glyphs was not drawn";
  Image img = frame();
  int inside = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 400; ++x)
      inside += rgbAt(img, x, y) == kWhite && rgbAt(img, x - 4, y) == kBlue && rgbAt(img, x + 4, y) == kBlue;
  EXPECT_GT(inside, 20) << "the glyphs were not drawn over their band";
}

TEST_P(ScreenTest, StageIsLetterboxedIntoAWindowOfOtherProportions) {
  open(1000, 1000);
  stage().addChild(box({0, 0, kStageWidth, kStageHeight}, kRed));
  // Captures the window and not the stage, because the black bars exist only there.
  Image win = frame(Capture::Window);
  ASSERT_EQ(win.width, 1000);
  ASSERT_EQ(win.height, 1000);
  // 1366 × 768 shrinks to 1000 × 562, centred: bars above 219 and from 781.
  EXPECT_TRUE(colorIs(win, 500, 500, kRed, 0));
  // The scale is 1000 / 1366 = 0.732, and 768 * 0.732 gives 562 rows; (1000 - 562) / 2 = 219 is
  // left above. The probes stay a pixel or two from each edge, where rounding could go either way.
  EXPECT_TRUE(colorIs(win, 0, 220, kRed, 0));
  EXPECT_TRUE(colorIs(win, 999, 779, kRed, 0));
  EXPECT_TRUE(colorIs(win, 500, 100, kBlack, 0));
  EXPECT_TRUE(colorIs(win, 500, 217, kBlack, 0));
  EXPECT_TRUE(colorIs(win, 500, 783, kBlack, 0));
  EXPECT_NEAR(screen->pixelScale(), 1000.0 / kStageWidth, 1e-9);
  // Takes away the bar above and divides by the scale: (500 - 219) / 0.732 is about 384, the
  // middle of the stage.
  Point centre = screen->windowToStage(500, 500);
  EXPECT_NEAR(centre.x, 683, 1);
  EXPECT_NEAR(centre.y, 384, 1);
  Point corner = screen->windowToStage(0, 219);
  EXPECT_NEAR(corner.x, 0, 1);
  EXPECT_NEAR(corner.y, 0, 1);
  Image logical;
  // From the same frame, the stage capture comes without bars and at the stage's own size,
  // whatever the window's size.
  ASSERT_TRUE(screen->capture(logical, Capture::Stage));
  EXPECT_EQ(logical.width, kStageWidth);
  EXPECT_EQ(logical.height, kStageHeight);
  EXPECT_TRUE(colorIs(logical, 2, 2, kRed));
  EXPECT_TRUE(colorIs(logical, kStageWidth - 3, kStageHeight - 3, kRed));
}

TEST_P(ScreenTest, FullscreenTogglesBackAndTheStageStillFits) {
  ASSERT_FALSE(screen->fullscreen());
  screen->toggleFullscreen();
  EXPECT_TRUE(screen->fullscreen());
  // Added while fullscreen, so the frame checked is drawn after the window has changed.
  stage().addChild(box({0, 0, kStageWidth, kStageHeight}, kRed));
  Image img = frame();
  EXPECT_TRUE(colorIs(img, kStageWidth / 2, kStageHeight / 2, kRed));
  screen->toggleFullscreen();
  EXPECT_FALSE(screen->fullscreen());
}

// Without a GPU, pictures are drawn by the processor: turned, scaled or
// faded, they must look as OpenGL draws them, filtered, not sampled at
// their nearest pixels.
void comparePictures() {
  auto stripes = std::make_shared<PictureAsset>();
  stripes->name = "test_turned_stripes";
  stripes->width = stripes->height = 120;
  stripes->originX = stripes->originY = 60;
  stripes->svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120">)"
                 R"(<rect width="120" height="120" rx="20" fill="#ffcc00"/><circle cx="40" cy="40" r="22" fill="#2040c0"/>)"
                 R"(<path d="M10 100 L110 20" stroke="#101010" stroke-width="6"/></svg>)";
  // Keeps one captured frame for each renderer, so the two can be compared after both screens are
  // gone.
  std::map<std::string, Image> drawn;
  for (const char* renderer : {"opengl", "software"}) {
    stage().removeChildren();
    struct Placed {
      double x, y, turn, scaleX, scaleY, alpha;
    };
    // The upper row is turned, with one picture mirrored by a negative scaleX; the lower row is
    // straight, with uneven scales and alpha, and one picture is left plain.
    for (Placed p : {Placed{300, 380, 30, 1.5, 1.5, 1}, {700, 380, -65, -1.5, 1.5, 1}, {1000, 380, 170, 1.5, 1.5, 1},
                     {150, 650, 0, 0.7, 1.3, 1}, {450, 650, 0, 1, 1, 0.5}, {750, 650, 0, 1, 1, 1},
                     {1050, 650, 0, 2.2, 0.8, 0.7}}) {
      auto pic = std::make_shared<Picture>(stripes);
      pic->x = p.x;
      pic->y = p.y;
      pic->rotation = p.turn;
      pic->scaleX = p.scaleX;
      pic->scaleY = p.scaleY;
      pic->alpha = p.alpha;
      stage().addChild(pic);
    }
    ScreenOptions o;
    o.mode = WindowMode::Hidden;
    o.vsync = false;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
    auto screen = Screen::open(o);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    ASSERT_TRUE(screen) << renderer;
    ASSERT_TRUE(screen->draw(stage()));
    ASSERT_TRUE(screen->capture(drawn[renderer], Capture::Stage));
  }
  const Image &gl = drawn["opengl"], &soft = drawn["software"];
  ASSERT_EQ(gl.rgba.size(), soft.rgba.size());
  long total = 0, far = 0;
  // Compares channel by channel: total gives the average difference, far counts the bytes off by
  // more than 48. Both are needed, since a few badly wrong pixels vanish in the average of over
  // four million bytes, and a slight error everywhere never counts as far.
  for (size_t i = 0; i < gl.rgba.size(); ++i) {
    int d = std::abs(int(gl.rgba[i]) - int(soft.rgba[i]));
    total += d;
    far += d > 48;
  }
  double mean = double(total) / double(gl.rgba.size());
  EXPECT_LT(far, 40) << "pixels far from OpenGL's";
  EXPECT_LT(mean, 0.05);
}

// Not run once for each renderer like ScreenTest, because its one test opens both by itself.
class BothRenderersTest : public testing_support::EngineTest {};

// Both renderers start their threads in one process only here. At that
// process's normal exit, LeakSanitizer's stop-the-world crashed (the tool's
// own fault, "Tracer caught signal 11"), so the comparison runs in a child
// that leaves with _exit, as the real-window tests' children do.
TEST_F(BothRenderersTest, TurnedScaledAndFadedPicturesLookAsOpenGlDrawsThem) {
  // In this style the child starts the test program anew and runs this test in it, instead of
  // going on from a fork of a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failures recorded in the child do not reach the parent, so they are passed on as exit code 1.
  // _exit skips the usual flushing of streams, which is why fflush comes first; without it the
  // child's messages could be lost.
  EXPECT_EXIT(
      {
        comparePictures();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

// These strings are the names SDL knows its render drivers by. They also end up in test names and
// in the snapshot's file name, and the atlas test compares against "software", so a renamed value
// has to be changed there too.
INSTANTIATE_TEST_SUITE_P(EachRenderer, ScreenTest, testing::Values("opengl", "software"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
