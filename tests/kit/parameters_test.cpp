// The parameter reader: typed fields with their defaults and bounds, one
// warning per bad field, range fields and their draws, and the bounded draw
// of operand pairs.

#include "kit/parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/time/random.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Field;
using sumaventura::Interval;
using sumaventura::OperandDraw;
using sumaventura::Operands;
using sumaventura::Operation;
using sumaventura::Parameters;
using sumaventura::Range;

namespace {

class ParametersTest : public testing_support::EngineTest {};

// Gives an interval the same text form as the other reads, so one string column can hold the
// expected value of five kinds of field.
std::string shown(const Interval& i) { return std::to_string(i.lo) + "-" + std::to_string(i.hi); }

// A value that can be read but lies out of bounds moves to the nearest bound, reversed ends are
// swapped, and text that cannot be read gives way to the default. In this way "500" gives 99,
// "30-3" gives 3-30 and "x" gives 1.
TEST_F(ParametersTest, EachBadFieldSaysOnceWhichItIsAndWhatIsUsed) {
  using Read = std::function<std::string(const Parameters&)>;
  // This call passes bounds but no default: a missing or unreadable count falls back to 1, the
  // lower bound.
  const Read questions = [](const Parameters& p) { return std::to_string(p.count({0, "questions"}, 1, 99)); };
  // Field 1 lies past the one required field that the Parameters below are built with, so "5"
  // alone gives 99 and logs nothing.
  const Read maximum = [](const Parameters& p) { return std::to_string(p.number({1, "maximum"}, 99, 0, 99999)); };
  const Read operation = [](const Parameters& p) { return p.text({0, "tipo"}, "suma", {"suma", "resta"}); };
  // The fallback [0:0] differs from the well-formed rows, so getting it back shows that the text
  // was refused.
  const Read operand = [](const Parameters& p) { return p.range({0, "first"}, Range::between(0, 0)).text(); };
  const Read span = [](const Parameters& p) { return shown(p.interval({0, "min-max"}, {3, 30}, 2, 999)); };
  // A flag has no wrong value: another letter or an empty field reads as off without a warning,
  // even at required position 0.
  const Read vertical = [](const Parameters& p) { return std::string(p.flag(0, "v") ? "on" : "off"); };
  struct Case {
    const char* text;
    Read read;
    std::string value;
    const char* said;  // the one warning, or nullptr for none
  };
  // The large numbers guard against narrowing before the bounds check. 4294967295 cut to 32 bits
  // would become -1 and end at 0, where the row wants 99999. The 26-digit rows fit no 64-bit
  // integer and must still go to the bound on their own side; their expected text stops after the
  // field name, leaving the rest of the wording open. For ranges, the factors x10 and x2 are read
  // and survive a repair, as in "[-5:3]x10" giving [0:3]x10, while x3 makes the whole field
  // unreadable.
  const Case cases[] = {
      {"12", questions, "12", nullptr},
      {"x", questions, "1", "test: field 0 (questions) \"x\" is no whole number; using 1"},
      {"12abc", questions, "1", "field 0 (questions) \"12abc\" is no whole number; using 1"},
      {"", questions, "1", "test: field 0 (questions) is missing; using 1"},
      {"|", questions, "1", "field 0 (questions) is missing; using 1"},
      {"0", questions, "1", "field 0 (questions) 0 is below 1; using 1"},
      {"-7", questions, "1", "field 0 (questions) -7 is below 1; using 1"},
      {"500", questions, "99", "field 0 (questions) 500 is above 99; using 99"},
      // Optional fields left out take their default without a word.
      {"5", maximum, "99", nullptr},
      {"5||", maximum, "99", nullptr},
      {"5|90", maximum, "90", nullptr},
      {"5|2147483647", maximum, "99999", "field 1 (maximum) 2147483647 is above 99999; using 99999"},
      {"5|4294967295", maximum, "99999", "field 1 (maximum) 4294967295 is above 99999; using 99999"},
      {"5|99999999999999999999999999", maximum, "99999", "field 1 (maximum) "},
      {"5|-99999999999999999999999999", maximum, "0", "field 1 (maximum) "},
      {"resta", operation, "resta", nullptr},
      {"multiplica", operation, "suma", "field 0 (tipo) \"multiplica\" is none of suma, resta; using \"suma\""},
      {"[1:9]", operand, "[1:9]", nullptr},
      {"[1:8]x10", operand, "[1:8]x10", nullptr},
      {"[1:49]x2", operand, "[1:49]x2", nullptr},
      {"[=]", operand, "[=]", nullptr},
      {"[na]", operand, "[na]", nullptr},
      {"[9:1]", operand, "[1:9]", "field 0 (first) \"[9:1]\": its ends run high to low; using [1:9]"},
      {"[0:99999999999]", operand, "[0:99999]", "\"[0:99999999999]\": 99999999999 is above 99999; using [0:99999]"},
      {"[-5:3]x10", operand, "[0:3]x10", "-5 is below 0; using [0:3]x10"},
      {"[1:9", operand, "[0:0]", "field 0 (first) \"[1:9\" is no [lo:hi] range, [=] or [na]; using [0:0]"},
      {"1:9", operand, "[0:0]", "is no [lo:hi] range"},
      {"[a:9]", operand, "[0:0]", "is no [lo:hi] range"},
      {"[1:9]x3", operand, "[0:0]", "is no [lo:hi] range"},
      {"[1:2:3]", operand, "[0:0]", "is no [lo:hi] range"},
      {"na", operand, "[0:0]", "is no [lo:hi] range"},
      {"3-30", span, "3-30", nullptr},
      {"30-3", span, "3-30", "field 0 (min-max) \"30-3\": its ends run high to low; using 3-30"},
      {"0-5", span, "2-5", "\"0-5\": 0 is below 2; using 2-5"},
      {"2-99999999999", span, "2-999", "99999999999 is above 999; using 2-999"},
      {"3-", span, "3-30", "field 0 (min-max) \"3-\" is no min-max pair; using 3-30"},
      {"[3:30]", span, "3-30", "is no min-max pair"},
      {"v", vertical, "on", nullptr},
      {"h", vertical, "off", nullptr},
      {"", vertical, "off", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // The capture is made anew for each row and before the reader, so messages from construction
    // and from both reads count, and none carry over from the row before.
    testing_support::LogCapture log;
    // The first argument opens the warnings, and the last is how many leading fields are required:
    // index 0 must be present here, index 1 and up may be left out.
    Parameters p("test", c.text, 1);
    EXPECT_EQ(c.read(p), c.value);
    // Read again: still one warning for the field.
    EXPECT_EQ(c.read(p), c.value);
    if (c.said) {
      // Both checks are needed: this one rules out extra messages, and the next one that the
      // single message is a different one.
      ASSERT_EQ(log.messages().size(), 1u) << log.text();
      EXPECT_EQ(log.count(engine::LogLevel::Warning, c.said), 1) << log.text();
    } else {
      EXPECT_TRUE(log.messages().empty()) << log.text();
    }
  }
}

// Five reads give three warnings. Field 2 is well formed and field 5 is past the five required
// ones. Field 4 is required and absent too, yet goes unreported because nothing reads it: a
// missing field is noticed on reading, not on construction.
TEST_F(ParametersTest, AStringWithManyBadFieldsWarnsOncePerFieldNamingTheGame) {
  testing_support::LogCapture log;
  Parameters p("suma", "x|bad|[1:3]", 5);
  p.count({0, "max_questions"}, 1, 100);
  p.range({1, "first operand"}, Range::between(0, 0));
  p.range({2, "second operand"}, Range::between(0, 0));
  p.field({3, "positions"}, "001");
  p.number({5, "max_solution"}, 99999, 0, 99999);  // optional
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "suma: field 0 (max_questions)"), 1) << log.text();
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "suma: field 1 (first operand) \"bad\""), 1) << log.text();
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "suma: field 3 (positions) is missing; using \"001\""), 1)
      << log.text();
  EXPECT_EQ(log.messages().size(), 3u) << log.text();
}

TEST_F(ParametersTest, StripTakesTheSignOutOfItsField) {
  Parameters p("suma", "8|[15:99]|-[3:70]|001|0", 5);
  EXPECT_FALSE(p.strip(1, '-'));
  // Success changes the stored field, so the sign can be taken off first and the rest read as an
  // ordinary range.
  EXPECT_TRUE(p.strip(2, '-'));
  EXPECT_EQ(p.fields()[2], "[3:70]");
  // The fallback here is none, so the text [3:70] can only come from the stripped field.
  EXPECT_EQ(p.range(2, Range::none()).text(), "[3:70]");
  // An index past the last field answers false, as a field without the sign does.
  EXPECT_FALSE(p.strip(9, '-'));
}

// The shares are those of a uniform point between 1 and 4 rounded to the nearest whole number: an
// end collects half a unit out of 3, which is 1/6, and an inner value a whole unit, which is 1/3.
TEST_F(ParametersTest, RangeDrawsGiveEachEndHalfTheShareOfTheValuesBetween) {
  engine::random().seed(11);
  // With this many draws the standard error of a 1/3 share is about 0.0024, so the tolerance of
  // 0.015 leaves wide room for chance but still tells 1/6 from an even 1/4.
  const int draws = 40000;
  std::map<int, int> counts;
  for (int i = 0; i < draws; ++i) ++counts[Range::between(1, 4).draw()];
  auto got = kit_testing::shares(counts);
  ASSERT_EQ(got.size(), 4u);
  // 1/6 for each end, 1/3 for each value between.
  for (auto [value, share] : std::map<int, double>{{1, 1 / 6.0}, {2, 1 / 3.0}, {3, 1 / 3.0}, {4, 1 / 6.0}})
    EXPECT_NEAR(got[value], share, 0.015) << value;
}

TEST_F(ParametersTest, RangeSuffixesAndSpecialFormsGiveTheirValues) {
  struct Case {
    Range range;
    int repeated;
    std::set<int> values;
  };
  // The third argument of between multiplies the drawn number and not the ends: [1:8]x10 gives 10,
  // 20 up to 80.
  std::set<int> tens, evens;
  for (int v = 1; v <= 8; ++v) tens.insert(10 * v);
  for (int v = 1; v <= 49; ++v) evens.insert(2 * v);
  const Case cases[] = {
      {Range::between(1, 8, 10), 0, tens},
      {Range::between(1, 49, 2), 0, evens},
      {Range::between(7, 7), 0, {7}},
      {Range::same(), 23, {23}},
      {Range::none(), 23, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range.text());
    std::set<int> seen;
    // Even at the half share of an end, 1 in 96 for [1:49]x2, a value is expected about 21 times
    // in 2000 draws, so the set of seen values should fill up.
    for (int i = 0; i < 2000; ++i) seen.insert(c.range.draw(c.repeated));
    EXPECT_EQ(seen, c.values);
    // The bounds take the repeated value as well, because a repeating range has no ends of its
    // own: with 23 passed in, both its least and its most are 23.
    EXPECT_EQ(c.range.least(c.repeated), *c.values.begin());
    EXPECT_EQ(c.range.most(c.repeated), *c.values.rbegin());
  }
  EXPECT_TRUE(Range::none().isNone());
  // [0:0] also draws nothing but 0, yet it counts as a real range; code that must tell the two
  // apart has to ask isNone and not look at the value.
  EXPECT_FALSE(Range::between(0, 0).isNone());
}

// A draw with a condition ends whatever the condition: with the values it
// takes when the range holds some, however rare, and with nothing otherwise.
TEST_F(ParametersTest, ADrawWithAConditionFindsEvenARareValueOrSaysThereIsNone) {
  struct Case {
    Range range;
    std::function<bool(int)> takes;
    std::set<int> values;  // empty: nothing
  };
  // The condition sees the value after the factor. On [1:49]x2 it accepts 6, which is 3 doubled;
  // tested on the undoubled numbers it would let through 12, 24 and so on, but never 6.
  const Case cases[] = {
      {Range::between(1, 49, 2), [](int v) { return v % 6 == 0; }, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 84, 90, 96}},
      // One value in 100000, which drawing alone would hardly ever meet.
      {Range::between(0, 99999), [](int v) { return v == 4242; }, {4242}},
      {Range::between(1, 9), [](int v) { return v > 9; }, {}},
      {Range::same(), [](int v) { return v != 23; }, {}},
  };
  engine::random().seed(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range.text());
    std::set<int> seen;
    bool none = false;
    for (int i = 0; i < 300; ++i) {
      auto v = c.range.drawWhere(c.takes, 23);
      if (v) seen.insert(*v);
      else none = true;
    }
    EXPECT_EQ(seen, c.values);
    // One empty result is enough to fail a row that has matching values, so a search that gives up
    // now and then does not pass.
    EXPECT_EQ(none, c.values.empty());
  }
}

TEST_F(ParametersTest, OperandPairsAlwaysFitTheirOperation) {
  struct Case {
    Range a, b;
    Operation operation;
    int maximum;
  };
  // The subtraction rows carry 0 as maximum because their limit is a difference of at least 0. In
  // the [10:90] row a first operand of 90 has no partner, since 90 + 10 is already 100, so drawing
  // both sides independently would break the limit. In the last two rows a single pair fits: 0 +
  // 99990 and 99990 - 99990.
  const Case cases[] = {
      {Range::between(1, 9), Range::between(1, 9), Operation::Addition, 99999},
      {Range::between(1, 8, 10), Range::between(1, 8, 10), Operation::Addition, 90},
      {Range::between(10, 90), Range::between(10, 90), Operation::Addition, 99},
      {Range::between(1, 60), Range::same(), Operation::Addition, 99},
      {Range::between(15, 99), Range::between(3, 70), Operation::Subtraction, 0},
      {Range::between(2, 7, 10), Range::between(1, 70), Operation::Subtraction, 0},
      // One end of the first range has one partner, and it hardly ever
      // comes up: the draw still ends, with that pair.
      {Range::between(0, 99999), Range::between(99990, 99999), Operation::Addition, 99990},
      {Range::between(0, 99990), Range::between(99990, 99999), Operation::Subtraction, 0},
  };
  for (const auto& c : cases) {
    bool add = c.operation == Operation::Addition;
    SCOPED_TRACE(c.a.text() + (add ? " + " : " - ") + c.b.text());
    testing_support::LogCapture log;
    OperandDraw draw("suma", c.a, c.b, c.operation, c.maximum);
    EXPECT_TRUE(draw.canFit());
    for (int i = 0; i < 300; ++i) {
      Operands pair = draw.next();
      ASSERT_GE(pair.a, c.a.least());
      ASSERT_LE(pair.a, c.a.most());
      // The bounds of the second range depend on the first operand when it repeats it: for [1:60]
      // with [=] they are both pair.a, and the maximum of 99 then keeps a at 49 or less.
      ASSERT_GE(pair.b, c.b.least(pair.a));
      ASSERT_LE(pair.b, c.b.most(pair.a));
      if (add) {
        ASSERT_LE(pair.a + pair.b, c.maximum);
      } else {
        ASSERT_GE(pair.a - pair.b, 0);
      }
      if (c.b.isSame()) {
        ASSERT_EQ(pair.a, pair.b);
      }
    }
    // A pair that is hard to find is no reason for a warning; the log stays empty as long as some
    // pair fits.
    EXPECT_TRUE(log.messages().empty()) << log.text();
  }
}

TEST_F(ParametersTest, AFirstOperandWithoutPartnerDrawsThePairAgain) {
  // 90 + 10 passes 99: every pair is 89 + 10, whatever the seed.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::random().seed(seed);
    OperandDraw draw("suma", Range::between(89, 90), Range::between(10, 10), Operation::Addition, 99);
    for (int i = 0; i < 20; ++i) {
      Operands pair = draw.next();
      ASSERT_EQ(pair.a, 89) << "seed " << seed;
      ASSERT_EQ(pair.b, 10) << "seed " << seed;
    }
  }
  // A difference of 0 fits.
  Operands zero = OperandDraw("suma", Range::between(5, 5), Range::between(5, 5), Operation::Subtraction, 0).next();
  EXPECT_EQ(zero.a, 5);
  EXPECT_EQ(zero.b, 5);
}

TEST_F(ParametersTest, RangesThatCanNeverFitSayItOnceAndGiveTheSafePair) {
  struct Case {
    Range a, b;
    Operation operation;
    int maximum;
    const char* said;
  };
  const Case cases[] = {
      {Range::between(50, 50), Range::between(60, 60), Operation::Addition, 99,
       "suma: no pair from [50:50] and [60:60] keeps a + b <= 99; using a + 0"},
      {Range::between(60, 70), Range::same(), Operation::Addition, 99, "keeps a + b <= 99; using a + 0"},
      {Range::between(1, 5), Range::between(10, 20), Operation::Subtraction, 0,
       "suma: no pair from [1:5] and [10:20] keeps a - b >= 0; using a - a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    testing_support::LogCapture log;
    OperandDraw draw("suma", c.a, c.b, c.operation, c.maximum);
    // Whether a pair exists is judged over the whole ranges: even the lowest choice in the second
    // row, 60 + 60, passes 99.
    EXPECT_FALSE(draw.canFit());
    for (int i = 0; i < 50; ++i) {
      Operands pair = draw.next();
      ASSERT_GE(pair.a, c.a.least());
      ASSERT_LE(pair.a, c.a.most());
      // The fallback keeps the first operand inside its range and gives up the range of the
      // second: 3 drawn from [1:5] becomes 3 - 3, although 3 is not in [10:20].
      ASSERT_EQ(pair.b, c.operation == Operation::Addition ? 0 : pair.a);
    }
    // Counted after 50 draws, so the warning must not come again with every pair.
    ASSERT_EQ(log.messages().size(), 1u) << log.text();
    EXPECT_EQ(log.count(engine::LogLevel::Warning, c.said), 1) << log.text();
  }
}

TEST_F(ParametersTest, RepeatingInTheFirstOperandSaysSoAndDrawsZero) {
  testing_support::LogCapture log;
  OperandDraw draw("suma", Range::same(), Range::between(1, 9), Operation::Addition, 99);
  // Checked before the first call of next: the warning belongs to the construction.
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "suma: the first operand has none before it to repeat"), 1)
      << log.text();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(draw.next().a, 0);
}

}  // namespace
