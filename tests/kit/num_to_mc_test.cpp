/*
 * Checks how Utils::numToMc turns a number into a clip of pictures for each theme, from sticks and
 * hands to money and children. The clip is flattened into symbols and positions, which are
 * compared with layouts worked out mostly from the widths of the test pictures. Themes that draw
 * at random are seeded anew for each clip, and then either the shares of each outcome or rules
 * that hold for every draw are checked. Taps go through the engine's real input, to tell the
 * themes whose pieces take a mark from those that ignore it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/time/random.h"
#include "kit/utils.h"
#include "tests/kit/kit_fixture.h"

using kit_testing::KitTest;
using kit_testing::shares;
using kit_testing::symbolOf;
using sumaventura::Utils;

namespace {

// The position is in the clip's own coordinates, before the clip's scale, so it compares directly
// with unscaled picture widths.
struct Piece {
  std::string symbol;
  double x, y;
};

// Keeps the order of the children, which the tests rely on when they index pieces. The position is
// that of the direct child, even when the picture sits inside a container.
std::vector<Piece> piecesOf(const engine::Clip& clip) {
  std::vector<Piece> out;
  for (auto& c : clip.children()) out.push_back({symbolOf(*c), c->x, c->y});
  return out;
}

int countOf(const std::vector<Piece>& pieces, const std::string& symbol) {
  int n = 0;
  for (auto& p : pieces) n += p.symbol == symbol;
  return n;
}

// Puts the clip on the stage, taps its first piece and says whether the
// piece got the mark.
bool firstPieceTogglesOnTap(const engine::ClipPtr& clip) {
  // The clip has to be on the stage for the pointer to reach it, and the bounds are taken in stage
  // coordinates. It is removed afterwards so that it cannot cover the next clip tested.
  engine::stage().addChild(clip);
  auto piece = clip->getChildAt(0);
  auto b = piece->getBounds(nullptr);
  engine::input().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
  engine::input().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
  bool marked = Utils::isMarked(*piece);
  engine::stage().removeChild(clip.get());
  return marked;
}

}  // namespace

class NumToMcTest : public KitTest {};

TEST_F(NumToMcTest, SticksFollowTheBundlesTenUnitsToTheirRight) {
  const unsigned gap = 20;
  const double ten = widthOf("dib_11") + gap, one = widthOf("dib_7") + gap;
  struct Case {
    std::string theme;
    double n;
    int bundles, sticks;
    double maxWidth, scale;
  } cases[] = {
      {"palillos", 0, 0, 0, 1366, 0.6},
      {"palillos", 7, 0, 7, 1366, 0.6},
      {"palillos", 30, 3, 0, 1366, 0.6},
      {"palillos", 47, 4, 7, 1366, 0.6},
      {"palillos", 47, 4, 7, 100, 1},  // maxWidth is not used by sticks
      {"formas", 12, 1, 2, 1366, 0.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.theme << " " << c.n << " in " << c.maxWidth);
    auto clip = Utils::numToMc(c.n, c.theme, c.maxWidth, gap, c.scale);
    EXPECT_EQ(clip->scaleX, c.scale);
    EXPECT_EQ(clip->scaleY, c.scale);
    auto pieces = piecesOf(*clip);
    ASSERT_EQ(pieces.size(), size_t(c.bundles + c.sticks));
    // The right edge of the last bundle, with no gap after it: for 47 that is three full steps
    // plus one bundle's width.
    double bundlesRight = c.bundles ? (c.bundles - 1) * ten + widthOf("dib_11") : 0;
    for (int i = 0; i < c.bundles; ++i) {
      EXPECT_EQ(pieces[i].symbol, "dib_11");
      EXPECT_DOUBLE_EQ(pieces[i].x, i * ten);
      EXPECT_EQ(pieces[i].y, 0);
    }
    for (int i = 0; i < c.sticks; ++i) {
      const Piece& p = pieces[c.bundles + i];
      EXPECT_EQ(p.symbol, "dib_7");
      // Sticks begin a fixed 10 after the bundles, whatever the gap, and also at 10 when there are
      // no bundles.
      EXPECT_DOUBLE_EQ(p.x, bundlesRight + 10 + i * one);
      EXPECT_EQ(p.y, 0);
    }
  }
  EXPECT_TRUE(firstPieceTogglesOnTap(Utils::numToMc(47, "palillos")));
}

TEST_F(NumToMcTest, OneHandShowsNFingersAndIgnoresTaps) {
  for (std::string theme : {"mano_i", "mano_d"}) {
    auto clip = Utils::numToMc(3, theme);
    auto pieces = piecesOf(*clip);
    ASSERT_EQ(pieces.size(), 1u);
    // One picture shows the whole number, so 3 on the left hand is the single symbol "mano_i_3".
    EXPECT_EQ(pieces[0].symbol, theme + "_3");
    EXPECT_EQ(pieces[0].x, 0);
    EXPECT_EQ(clip->scaleX, 0.6);
    EXPECT_FALSE(firstPieceTogglesOnTap(clip));
  }
}

TEST_F(NumToMcTest, TwoHandsSplitNWithEqualChanceAndTheRightOneFollowsAfterTheGap) {
  const unsigned gap = 15;
  struct Case {
    double n;
    // Nine can only be 4 and 5, as a hand has five fingers. Three stays whole on one hand while
    // the other shows 0; it is never shared as 2 and 1.
    std::map<std::string, double> splits;  // "left+right" -> share
  } cases[] = {
      {10, {{"5+5", 1}}},
      {9, {{"4+5", 0.5}, {"5+4", 0.5}}},
      {3, {{"3+0", 0.5}, {"0+3", 0.5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    std::map<std::string, int> counts;
    for (int seed = 1; seed <= 4000; ++seed) {
      engine::random().seed(seed);
      auto clip = Utils::numToMc(c.n, "manos", 1366, gap);
      auto pieces = piecesOf(*clip);
      ASSERT_EQ(pieces.size(), 2u);
      ASSERT_EQ(pieces[0].symbol.rfind("mano_i_", 0), 0u);
      ASSERT_EQ(pieces[1].symbol.rfind("mano_d_", 0), 0u);
      // The offset uses the width of the left picture actually drawn, which may differ from one
      // number to another.
      ASSERT_DOUBLE_EQ(pieces[1].x, widthOf(pieces[0].symbol) + gap);
      // Both prefixes are seven characters long, so "mano_i_4" and "mano_d_5" become "4+5".
      ++counts[pieces[0].symbol.substr(7) + "+" + pieces[1].symbol.substr(7)];
    }
    auto got = shares(counts);
    // With equal sizes, a wrong split must leave an expected one missing, which then reads as a
    // share of 0 below.
    ASSERT_EQ(got.size(), c.splits.size());
    for (auto& [split, share] : c.splits) EXPECT_NEAR(got[split], share, 0.03) << split;
  }
  EXPECT_FALSE(firstPieceTogglesOnTap(Utils::numToMc(10, "manos")));
}

TEST_F(NumToMcTest, BlocksShareOneColourAndEmptyOnesFillUpToTen) {
  const double step = widthOf("bloque_empty") + 1;
  struct Case {
    double n;
    int filled;
  } cases[] = {{10, 10}, {0, 0}, {4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    std::map<std::string, int> colours;
    for (int seed = 1; seed <= 4000; ++seed) {
      engine::random().seed(seed);
      auto pieces = piecesOf(*Utils::numToMc(c.n, "bloques"));
      ASSERT_EQ(pieces.size(), 10u);
      for (int i = 0; i < 10; ++i) {
        // Compares two truth values: the first pieces must be coloured and all those after them
        // empty.
        ASSERT_EQ(pieces[i].symbol == "bloque_empty", i >= c.filled) << i;
        if (i < c.filled) {
          ASSERT_EQ(pieces[i].symbol, pieces[0].symbol);
        }
      }
      if (c.filled < 10) {
        // With 4 filled, the first empty block stands at 4 times a coloured width plus 1; with
        // none, the row starts at 1 and not at 0. The width of bloque_0 serves for every colour,
        // so the test pictures must be equally wide.
        double firstEmpty = c.filled ? (c.filled - 1) * (widthOf("bloque_0") + 1) + widthOf("bloque_0") + 1 : 1;
        ASSERT_DOUBLE_EQ(pieces[c.filled].x, firstEmpty);
        ASSERT_DOUBLE_EQ(pieces[9].x, firstEmpty + (9 - c.filled) * step);
      }
      if (c.filled) ++colours[pieces[0].symbol];
    }
    // Zero draws no coloured block, so there are no colour shares to compare.
    if (!c.filled) continue;
    EXPECT_FALSE(firstPieceTogglesOnTap(Utils::numToMc(c.n, "bloques")));
    auto got = shares(colours);
    EXPECT_NEAR(got["bloque_0"], 0.25, 0.03);
    // The middle colour comes up twice as often as either neighbour, the pattern of a rounded draw
    // over 0 to 2.
    EXPECT_NEAR(got["bloque_1"], 0.5, 0.03);
    EXPECT_NEAR(got["bloque_2"], 0.25, 0.03);
  }
}

TEST_F(NumToMcTest, FiveEurosNeverDrawANoteAndGiveZeroOneOrTwoCoinsOfTwo) {
  std::map<int, int> twos;
  for (int seed = 1; seed <= 4000; ++seed) {
    engine::random().seed(seed);
    auto pieces = piecesOf(*Utils::numToMc(5, "dinero"));
    ASSERT_EQ(countOf(pieces, "euro_5"), 0);
    int t = countOf(pieces, "euro_2");
    // The ones make up the rest: two coins of 2 leave a single 1, and none leaves five.
    ASSERT_EQ(countOf(pieces, "euro_1"), 5 - 2 * t);
    ++twos[t];
  }
  auto got = shares(twos);
  EXPECT_NEAR(got[0], 0.25, 0.03);
  EXPECT_NEAR(got[1], 0.5, 0.03);
  EXPECT_NEAR(got[2], 0.25, 0.03);
}

TEST_F(NumToMcTest, MoneyAddsUpToNAndStartsANewLineBeforeReachingPastMaxWidth) {
  const std::map<std::string, double> value = {{"euro_5", 5}, {"euro_2", 2}, {"euro_1", 1}};
  // How far each piece moves the next one along, before the gap. These are fixed numbers, kept
  // apart from the widths of the pictures.
  const std::map<std::string, double> advance = {{"euro_5", 225}, {"euro_2", 76}, {"euro_1", 60}};
  const double maxWidth = 300, scale = 0.6;
  const unsigned gap = 20;
  // Multisets ignore the order of the pieces but keep repeats, so four coins of 2 differ from two.
  std::set<std::multiset<std::string>> splitsOfNine;
  for (double n : {9, 23, 48}) {
    for (int seed = 1; seed <= 300; ++seed) {
      engine::random().seed(seed);
      auto clip = Utils::numToMc(n, "dinero", maxWidth, gap, scale);
      double sum = 0, x = 0, y = 0;
      std::multiset<std::string> split;
      for (size_t i = 0; i < size_t(clip->numChildren()); ++i) {
        auto piece = clip->getChildAt(int(i));
        std::string s = symbolOf(*piece);
        sum += value.at(s);
        split.insert(s);
        if (piece->x == 0 && i > 0) {
          // A new line, just below everything drawn so far.
          double above = 0;
          for (size_t j = 0; j < i; ++j) {
            auto p = clip->getChildAt(int(j));
            above = std::max(above, p->y + p->height());
          }
          // The room left is measured with x scaled, but the advance is not. After one note x is
          // 225 + 20 = 245, or 147 scaled, which leaves 153: a second note needs 225 and wraps,
          // while a coin of 2 needs 76 and stays.
          ASSERT_LT(maxWidth - x * scale, advance.at(s));
          ASSERT_DOUBLE_EQ(piece->y, above + gap);
        } else {
          if (i > 0) {
            ASSERT_GE(maxWidth - x * scale, advance.at(s));
          }
          ASSERT_DOUBLE_EQ(piece->x, x);
          ASSERT_DOUBLE_EQ(piece->y, y);
        }
        // Where the next piece belongs if it stays on this line.
        x = piece->x + advance.at(s) + gap;
        y = piece->y;
      }
      ASSERT_EQ(sum, n);
      if (n == 9) splitsOfNine.insert(split);
    }
  }
  // The two ways to reach nine looked for here are one with a note, 5 + 2 + 2, and one with coins
  // alone, 2 + 2 + 2 + 2 + 1.
  EXPECT_TRUE(splitsOfNine.contains({"euro_5", "euro_2", "euro_2"}));
  EXPECT_TRUE(splitsOfNine.contains({"euro_2", "euro_2", "euro_2", "euro_2", "euro_1"}));
  EXPECT_TRUE(firstPieceTogglesOnTap(Utils::numToMc(9, "dinero")));
}

TEST_F(NumToMcTest, OneEuroCoinsFillAGridWithinMaxWidth) {
  const unsigned gap = 10;
  const double step = widthOf("euro_1") + gap;
  auto clip = Utils::numToMc(7, "euros", 3 * step, gap);
  auto pieces = piecesOf(*clip);
  ASSERT_EQ(pieces.size(), 7u);
  EXPECT_EQ(countOf(pieces, "euro_1"), 7);
  // Three coins fit in a row, so the seventh, at position 6 = 2 x 3 + 0, opens row 2 at column 0.
  EXPECT_EQ(clip->getChildAt(6)->name, "img_ejer_2_0");
  // Position 5 = 1 x 3 + 2 is the last column of its row, two steps from the left.
  EXPECT_DOUBLE_EQ(pieces[5].x, 2 * step);
  EXPECT_TRUE(firstPieceTogglesOnTap(clip));
}

TEST_F(NumToMcTest, TensAndOnesAlwaysAddUpToNOnAtMostTwoRows) {
  const double maxWidth = 600;
  std::set<std::pair<int, int>> mixesOf23;
  for (double n : {1, 9, 23, 57}) {
    for (int seed = 1; seed <= 300; ++seed) {
      SCOPED_TRACE(testing::Message() << n << " seed " << seed);
      engine::random().seed(seed);
      auto clip = Utils::numToMc(n, "triangulo", maxWidth);
      EXPECT_EQ(clip->scaleX, 0.6);
      int tens = 0, ones = 0;
      double firstRowRight = 0, secondRowX = 0, widthBeforeLast = 0;
      bool secondRowStarted = false;
      for (auto& p : piecesOf(*clip)) {
        bool ten = p.symbol == "triangulo";
        ASSERT_TRUE(ten || p.symbol == "palote") << p.symbol;
        (ten ? tens : ones)++;
        if (p.y == 0) {
          // Once a piece has gone to the second row, none may return to the first.
          ASSERT_FALSE(secondRowStarted);
          ASSERT_DOUBLE_EQ(p.x, firstRowRight);  // no gap
          // Keeps the row's width without its latest piece, to show below that this piece was the
          // one that reached half of maxWidth.
          widthBeforeLast = firstRowRight;
          firstRowRight += widthOf(p.symbol);
        } else {
          ASSERT_EQ(p.y, 170);
          if (!secondRowStarted) {
            // Only once the first row reaches half of maxWidth.
            ASSERT_GE(firstRowRight, maxWidth / 2);
            ASSERT_LT(widthBeforeLast, maxWidth / 2);
          }
          secondRowStarted = true;
          ASSERT_DOUBLE_EQ(p.x, secondRowX);
          // The second row advances by fixed amounts, 160 for a ten and 45 for a one, while the
          // first uses the picture widths.
          secondRowX += ten ? 160 : 45;
        }
      }
      ASSERT_EQ(10 * tens + ones, n);
      if (n == 23) mixesOf23.insert({tens, ones});
    }
  }
  // Twenty-three ones need fourteen ones in a row before any ten: too rare
  // to wait for here.
  EXPECT_TRUE(mixesOf23.contains({1, 13}));
  EXPECT_TRUE(mixesOf23.contains({2, 3}));
  // Zero and negative numbers must give an empty clip rather than a piece or a missing clip.
  for (double n : {0, -3}) EXPECT_EQ(Utils::numToMc(n, "triangulo")->numChildren(), 0) << n;
  // A fixed seed, so the piece that gets tapped is the same in each run.
  engine::random().seed(3);
  EXPECT_TRUE(firstPieceTogglesOnTap(Utils::numToMc(23, "triangulo")));
}

TEST_F(NumToMcTest, ChildrenTakeTurnsAndFitTwoRowsWithinMaxWidth) {
  struct Case {
    double n, maxWidth;
    unsigned gap;
    double scale;
    bool fits;  // false: already at least maxWidth wide and under two rows
  } cases[] = {
      {3, 1366, 20, 0.6, true},
      {30, 600, 20, 0.6, true},
      {12, 1366, 10, 1, true},
      {4, 200, 20, 0.3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " children in " << c.maxWidth);
    auto clip = Utils::numToMc(c.n, "ninosojos", c.maxWidth, c.gap, c.scale);
    auto pieces = piecesOf(*clip);
    ASSERT_EQ(pieces.size(), size_t(c.n));
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i].symbol, i % 2 ? "nino" : "nina");
    EXPECT_EQ(clip->scaleX, clip->scaleY);
    if (!c.fits) {
      // The clip stays at full size here, although 0.3 was asked for.
      EXPECT_EQ(clip->scaleX, 1);
      continue;
    }
    // Two rows, each of a child's height, 64, and a gap.
    const double twoRows = 2 * (64 + c.gap);
    EXPECT_LE(clip->width(), c.maxWidth + 1e-9);
    EXPECT_LE(clip->height(), twoRows + 1e-9);
    // The clip fills its space until one limit stops it, so either the height or the width must be
    // met exactly and not merely kept within.
    EXPECT_TRUE(std::abs(clip->height() - twoRows) < 1e-9 || std::abs(clip->width() - c.maxWidth) < 1e-9);
  }
  EXPECT_FALSE(firstPieceTogglesOnTap(Utils::numToMc(3, "ninosojos")));
}

TEST_F(NumToMcTest, UnknownThemeGivesAnEmptyClip) {
  // An unknown theme still returns a clip, so callers can use the result without a null check.
  EXPECT_EQ(Utils::numToMc(5, "nada")->numChildren(), 0);
}
