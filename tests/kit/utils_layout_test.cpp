/*
 * Lays pictures out in grids, taps, marks and clears them, and checks how a number is written in
 * hundreds, tens and ones. Positions and names are compared with values worked out from the
 * picture's own size, and taps go through the engine's input. A mark is nothing but the picture's
 * filter list, so the tests read and compare filters to see it. One test also renders the mark and
 * measures how far its colour stands from the sky for normal and colour-blind sight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/render/bitmap_filters.h"
#include "kit/images.h"
#include "kit/utils.h"
#include "tests/kit/kit_fixture.h"

using kit_testing::KitTest;
using kit_testing::symbolOf;
using sumaventura::Images;
using sumaventura::Utils;

namespace {

// getBounds(nullptr) gives the box in the coordinates that the pointer calls take, so this works
// for a picture inside a moved container too. Down and up at one point make a tap.
void tapCentreOf(const engine::Node& node) {
  auto b = node.getBounds(nullptr);
  double x = b.x + b.width / 2, y = b.y + b.height / 2;
  engine::input().pointerDown(x, y);
  engine::input().pointerUp(x, y);
}

int markedCount(const engine::Container& c) {
  int n = 0;
  for (auto& child : c.children()) n += Utils::isMarked(*child);
  return n;
}

}  // namespace

class UtilsLayoutTest : public KitTest {};

TEST_F(UtilsLayoutTest, GridFillsRowsOfAsManyAsFitAndNamesEachByRowAndColumn) {
  const std::string symbol = "bloque_0";
  // Sizes are cut to whole units before the gap is added, so a picture 50.7 wide would advance by
  // 60, not 60.7.
  const double w = std::trunc(widthOf(symbol)), h = std::trunc(heightOf(symbol));
  const unsigned gap = 10;
  const double step = w + gap;
  struct Case {
    int count;
    double maxWidth;
    // Each picture needs its own width plus one gap, the last in a row included, so four need 4 *
    // step. With ten pictures that gives rows of 4, 4 and 2; one unit less gives 3, 3, 3 and 1.
    int perRow;  // 0: nothing placed
  } cases[] = {
      {10, 4 * step, 4},          // an exact fit counts
      {10, 4 * step - 1, 3},      // one unit short drops a column
      {3, 100 * step, 100},       // fewer than a row
      {5, step - 1, 0},           // one picture and its gap do not fit
      {0, 4 * step, 0},
      {-2, 4 * step, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << ", maxWidth " << c.maxWidth);
    engine::Container into;
    Utils::coloca(symbol, c.count, into, 30, 50, c.maxWidth, gap);
    if (c.perRow == 0) {
      EXPECT_EQ(into.numChildren(), 0);
      continue;
    }
    ASSERT_EQ(into.numChildren(), c.count);
    for (int i = 0; i < c.count; ++i) {
      // Row by row from the left: with four to a row, the tenth picture (i = 9) is in row 2,
      // column 1, and is named img_ejer_2_1.
      int r = i / c.perRow, col = i % c.perRow;
      auto& p = *into.getChildAt(i);
      EXPECT_EQ(p.name, "img_ejer_" + std::to_string(r) + "_" + std::to_string(col));
      EXPECT_DOUBLE_EQ(p.x, 30 + step * col);
      EXPECT_DOUBLE_EQ(p.y, 50 + (h + gap) * r);
      EXPECT_EQ(symbolOf(p), symbol);
    }
  }
}

TEST_F(UtilsLayoutTest, TapOnClickableGridPictureTogglesOnlyItsMark) {
  auto grid = std::make_shared<engine::Container>();
  // Move the grid off the origin, so that the tap has to be matched to the picture through its
  // parent's position.
  grid->x = 100;
  grid->y = 200;
  engine::stage().addChild(grid);
  Utils::coloca("bloque_1", 3, *grid, 0, 0);

  auto second = grid->getChildAt(1);
  tapCentreOf(*second);
  EXPECT_TRUE(Utils::isMarked(*second));
  EXPECT_EQ(markedCount(*grid), 1);
  EXPECT_EQ(second->filters, Utils::markFilters());
  tapCentreOf(*second);
  EXPECT_EQ(markedCount(*grid), 0);
}

TEST_F(UtilsLayoutTest, TapOnNonClickableGridPictureLeavesItUnmarked) {
  auto grid = std::make_shared<engine::Container>();
  engine::stage().addChild(grid);
  Utils::coloca("bloque_1", 2, *grid, 0, 0, 1366, 20, false);
  tapCentreOf(*grid->getChildAt(0));
  EXPECT_EQ(markedCount(*grid), 0);
}

TEST_F(UtilsLayoutTest, ClearedGridPicturesStopListeningAndOtherChildrenStay) {
  auto grid = std::make_shared<engine::Container>();
  engine::stage().addChild(grid);
  auto keep = Images::getImage("euro_1");
  keep->name = "fondo";
  grid->addChild(keep);
  Utils::coloca("bloque_2", 2, *grid, 0, 0);
  // Names aren't unique now: clearing must take all four pictures whose names start with the
  // prefix, not just the first of each name.
  Utils::coloca("bloque_2", 2, *grid, 0, 0);  // the same names again
  // Index 1 is the first grid picture, since keep is at 0. Its place must be read before clearing
  // takes it away.
  auto where = grid->getChildAt(1)->getBounds(nullptr);

  Utils::limpia(*grid, "img_ejer_");
  ASSERT_EQ(grid->numChildren(), 1);
  EXPECT_EQ(grid->getChildAt(0)->name, "fondo");
  steps(1);  // the removed pictures are released
  engine::input().pointerDown(where.x + 1, where.y + 1);
  engine::input().pointerUp(where.x + 1, where.y + 1);
  EXPECT_FALSE(Utils::isMarked(*keep));

  Utils::coloca("bloque_2", 2, *grid, 0, 0);
  Utils::limpia_sprite(*grid);
  EXPECT_EQ(grid->numChildren(), 0);
}

TEST_F(UtilsLayoutTest, MarkReplacesFiltersAndToggleTwiceLeavesNone) {
  auto pic = Images::getImage("palote");
  pic->filters.push_back(engine::BlurFilter{});
  EXPECT_TRUE(Utils::isMarked(*pic));  // any filter counts as a mark

  Utils::marca_img(*pic, true);
  // Marking again doesn't add to the list: the blur is gone and a second mark leaves the same
  // filters as one.
  Utils::marca_img(*pic, true);
  EXPECT_EQ(pic->filters, Utils::markFilters());
  Utils::marca_img(*pic, false);
  EXPECT_TRUE(pic->filters.empty());

  Utils::toogle_img(*pic);
  EXPECT_EQ(pic->filters, Utils::markFilters());
  Utils::toogle_img(*pic);
  EXPECT_FALSE(Utils::isMarked(*pic));

  auto glow = Utils::mark();
  EXPECT_EQ(glow.color, 0x5CCAE0u);
  EXPECT_EQ(glow.alpha, 1);
  EXPECT_EQ(glow.blurX, 12);
  EXPECT_EQ(glow.blurY, 12);
  EXPECT_EQ(glow.strength, 5);
  EXPECT_EQ(glow.quality, 2);
  EXPECT_EQ(Utils::markFilters().back(), engine::Filter{glow});  // the glow stays, outermost
}

namespace {

// The sky the marks stand on, and a colour as a child with deuteranopia or
// protanopia sees it (Machado, Oliveira and Fernandes 2009, full severity, on
// linear RGB).
constexpr uint32_t kSky = 0x8ED1FC;
using Rgb = std::array<double, 3>;

// Decodes sRGB to linear light, mixes the channels with the matrix and encodes the result again.
// Channels run from 0 to 1 going in and coming out.
Rgb seenWith(const Rgb& srgb, const std::array<std::array<double, 3>, 3>& m) {
  auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  auto enc = [](double c) {
    // The matrices have negative entries, so a saturated colour can leave the range 0 to 1 and is
    // cut back to what a screen can show.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  };
  Rgb out;
  for (int r = 0; r < 3; ++r)
    out[r] = enc(m[r][0] * lin(srgb[0]) + m[r][1] * lin(srgb[1]) + m[r][2] * lin(srgb[2]));
  return out;
}

}  // namespace

TEST_F(UtilsLayoutTest, MarkBandsThePictureSoItStandsOffTheSkyWhateverColoursTheChildSees) {
  // A 20-unit white square in the middle of room for the filters, at one
  // pixel per unit; its left edge is at x = 20.
  auto draw = [](const engine::FilterList& filters) {
    engine::Image image(60, 60);
    for (int y = 20; y < 40; ++y)
      for (int x = 20; x < 40; ++x) std::fill_n(image.at(x, y), 4, 255);
    engine::applyFilters(image, filters, 1);
    return image;
  };
  // What one pixel shows over the sky, 0 to 1 per channel.
  auto overSky = [](const engine::Image& image, int x, int y) {
    const uint8_t* px = image.at(x, y);
    double a = px[3] / 255.0;
    Rgb c;
    // Plain alpha blending: the shift picks 0x8E, 0xD1 and 0xFC from kSky in turn, and a pixel
    // with alpha 0 gives the sky exactly.
    for (int i = 0; i < 3; ++i) c[i] = (px[i] * a + ((kSky >> (16 - 8 * i)) & 0xFF) * (1 - a)) / 255;
    return c;
  };
  const std::array<std::array<double, 3>, 3> normal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  // Each row sums to about 1 (0.367322 + 0.860646 - 0.227968 = 1), so white and greys look the
  // same in all three visions and only colours with a hue shift.
  const std::array<std::array<double, 3>, 3> deutan{
      {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
  const std::array<std::array<double, 3>, 3> protan{
      {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};

  auto plain = draw({}), marked = draw(Utils::markFilters());
  const Rgb sky = overSky(plain, 0, 0);
  // 3 units outside the edge the unmarked picture shows sky; the marked one
  // a band far from the sky in every vision.
  EXPECT_EQ(overSky(plain, 17, 30), sky);
  for (const auto& vision : {normal, deutan, protan}) {
    Rgb band = seenWith(overSky(marked, 17, 30), vision), around = seenWith(sky, vision);
    double distance = std::hypot(band[0] - around[0], band[1] - around[1], band[2] - around[2]);
    EXPECT_GT(distance, 0.6);
  }
}

TEST_F(UtilsLayoutTest, TensAndUnitsTextNeverShowsAZeroDigit) {
  struct Case {
    int n;
    bool withUnits;
    std::string text;
  } cases[] = {
      {47, true, "4D + 7U"}, {47, false, "4D y 7"}, {40, true, "4D"},     {7, true, "7U"},
      {7, false, "7"},       {120, true, "1C2D"},   {105, true, "1C + 5U"}, {105, false, "1C y 5"},
      {100, true, "1C"},     {10, false, "1D"},     {999, true, "9C9D + 9U"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    engine::Container into;
    // Equal ends leave the draw a single value, so the text can be known in advance.
    Utils::coloca_decenas(c.n, c.n, into, 300, 400, c.withUnits);
    EXPECT_EQ(into.x, 300);
    EXPECT_EQ(into.y, 400);
    // The second child, "th", keeps the plain number beside the text, invisible: 105 shown as "1C
    // + 5U" is still "105" there.
    ASSERT_EQ(into.numChildren(), 2);
    auto shown = std::dynamic_pointer_cast<engine::TextField>(into.getChildAt(0));
    auto hidden = into.getChild<engine::TextField>("th");
    ASSERT_TRUE(shown && hidden);
    EXPECT_EQ(shown->text(), c.text);
    EXPECT_TRUE(shown->visible);
    EXPECT_EQ(hidden->text(), std::to_string(c.n));
    EXPECT_FALSE(hidden->visible);
  }
}

TEST_F(UtilsLayoutTest, TensAndUnitsFieldIsReadOnlyLeftSizedBlueBarmeno) {
  engine::Container into;
  Utils::coloca_decenas(10, 99, into, 0, 0);
  auto shown = std::dynamic_pointer_cast<engine::TextField>(into.getChildAt(0));
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->readOnly);
  EXPECT_EQ(shown->autoSize(), engine::AutoSize::Left);
  EXPECT_EQ(shown->format().font, "Barmeno");
  EXPECT_EQ(shown->format().size, 120);
  EXPECT_TRUE(shown->format().bold);
  EXPECT_EQ(shown->format().color, 0x3399CCu);
  EXPECT_EQ(shown->format().align, engine::Align::Left);
  int n = std::stoi(into.getChild<engine::TextField>("th")->text());
  EXPECT_GE(n, 10);
  EXPECT_LE(n, 99);
}
