/*
 * Checks the random helpers by counting many draws and comparing the shares with those worked out
 * by hand. A rounded draw covers its range evenly before rounding, so either end catches only half
 * as much as a value between, and the expectations for alea build on the same rule. Shuffling is
 * checked for losing nothing and for favouring no order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/time/random.h"
#include "kit/utils.h"
#include "tests/kit/kit_fixture.h"

using kit_testing::KitTest;
using kit_testing::shares;
using sumaventura::Utils;

namespace {

// A share near 1/2 has a standard deviation of sqrt(0.25 / 200000), about 0.0011, and four of them
// give the 0.0045 below. Fewer draws would need a wider tolerance.
constexpr int kDraws = 200000;
// Four standard deviations of a share near 1/2 over kDraws draws.
constexpr double kTolerance = 0.0045;

struct DrawCase {
  double min, max;
  std::map<double, double> expected;  // value -> share
};

// Needs max above min, as it divides by their difference. From 0 to 11 the ten inner values get
// 1/11 each and the ends 1/22, which adds up to 1.
std::map<double, double> evenWithHalfEnds(int min, int max) {
  std::map<double, double> out;
  double inner = 1.0 / (max - min);
  for (int v = min; v <= max; ++v) out[v] = (v == min || v == max) ? inner / 2 : inner;
  return out;
}

}  // namespace

class UtilsRandomTest : public KitTest {};

TEST_F(UtilsRandomTest, RoundedDrawGivesEachEndHalfTheShareOfTheValuesBetween) {
  const DrawCase cases[] = {
      {0, 1, {{0, 0.5}, {1, 0.5}}},
      {0, 2, {{0, 0.25}, {1, 0.5}, {2, 0.25}}},
      {0, 11, evenWithHalfEnds(0, 11)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rndMinMax(" << c.min << ", " << c.max << ")");
    engine::random().seed(7);
    std::map<double, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[Utils::rndMinMax(c.min, c.max)];
    auto got = shares(counts);
    ASSERT_EQ(got.size(), c.expected.size());
    for (auto& [value, share] : c.expected) EXPECT_NEAR(got[value], share, kTolerance) << "value " << value;
  }
}

TEST_F(UtilsRandomTest, RoundedDrawWithFractionalEndsIsMinPlusAWholeNumber) {
  for (int i = 0; i < 1000; ++i) {
    double v = Utils::rndMinMax(-25.5, 25.5);
    // Halves are exact in binary, so v + 25.5 has no rounding error and can be compared exactly; a
    // step of 3 is a draw of -22.5.
    double steps = v + 25.5;
    ASSERT_EQ(steps, std::floor(steps)) << v;
    ASSERT_GE(steps, 0);
    ASSERT_LE(steps, 51);
  }
}

TEST_F(UtilsRandomTest, AleaGivesTheFixedValueDirectlyAtNineteenAndAHalfInNinetyNine) {
  // 10 comes directly with 19.5/99, and otherwise as the low end of a
  // rounded draw from 10 to 20 (1/20 of the rest); 20 only from the draw.
  const double direct = 19.5 / 99, rest = 1 - direct;
  std::map<uint32_t, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[Utils::alea(20, 10, 10, 20)];
  auto got = shares(counts);
  ASSERT_EQ(got.size(), 11u);
  EXPECT_NEAR(got[10], direct + rest / 20, kTolerance);
  EXPECT_NEAR(got[15], rest / 10, kTolerance);
  EXPECT_NEAR(got[20], rest / 20, kTolerance);
}

TEST_F(UtilsRandomTest, AleaCutsFractionsAndWrapsNegativesLikeAnUnsignedNumber) {
  struct Case {
    double threshold, fixed, min, max;
    uint32_t expected;
  } cases[] = {
      {100, 7.9, 0, 50, 7},            // p never exceeds 100: always fixed
      {0, 3, 2.7, 2.7, 2},             // p always exceeds 0: always the draw
      {0, 3, -1, -1, 4294967295u},     // -1 kept unsigned
  };
  for (const auto& c : cases)
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Utils::alea(c.threshold, c.fixed, c.min, c.max), c.expected);
}

TEST_F(UtilsRandomTest, RandomizeArrayEmptiesItsInputAndKeepsEveryElement) {
  std::vector<std::string> none;
  EXPECT_TRUE(Utils::randomizeArray(none).empty());
  EXPECT_TRUE(none.empty());

  std::vector<std::string> list = {"3", "1", "4", "1", "5", "9", "2", "6"};
  auto sorted = list;
  std::sort(sorted.begin(), sorted.end());
  auto out = Utils::randomizeArray(list);
  EXPECT_TRUE(list.empty());
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, sorted);
}

TEST_F(UtilsRandomTest, RandomizeArrayMakesEveryOrderEquallyLikely) {
  std::map<std::vector<int>, int> counts;
  for (int i = 0; i < 60000; ++i) {
    // A new list each round, because the call empties the one it is given.
    std::vector<int> list = {1, 2, 3};
    ++counts[Utils::randomizeArray(list)];
  }
  auto got = shares(counts);
  ASSERT_EQ(got.size(), 6u);
  for (auto& [order, share] : got) EXPECT_NEAR(share, 1.0 / 6, 0.01);
}
