// The word problems drawn from their 40 templates over many seeds: answers
// that follow each template's relation and fit the pop-up's two digits,
// names and things put in as the text needs, pictures that exist, and the
// draws of each category. Also every template written out with its
// smallest and largest numbers, every name and every thing, for reading.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/time/random.h"
#include "kit/enunciados.h"
#include "kit/parameter_text.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Enunciados;

namespace {

// Seeds 1 to 300 are used in turn, so a run always sees the same draws. The tests that compare
// whole sets of values need enough seeds for every value of a range to turn up.
constexpr int kSeeds = 300;

// The relation each template's answer keeps with its numbers, as the
// templates' table gives it.
enum class Relation { Double, Half, Two, Sum };

// The order of the tests matters: the line for Two has to come before the one for Half, which
// would otherwise take 13 to 19 as well. So 13 is Two, while 16, 18 and 20 fall through to Half.
Relation relationOf(int index) {
  if (index <= 12) return Relation::Double;
  if (index == 13 || index == 14 || index == 15 || index == 17 || index == 19) return Relation::Two;
  if (index <= 29) return Relation::Half;
  return Relation::Sum;
}

// Half divides by 2.0, so an odd n_0 such as 7 expects 3.5. Integer division would give 3 and
// could agree with an answer that had been cut short.
double expected(const Enunciados::Problema& p) {
  switch (relationOf(p.index)) {
    case Relation::Double: return 2.0 * p.n_0;
    case Relation::Half: return p.n_0 / 2.0;
    case Relation::Two: return 2;
    case Relation::Sum: return p.n_0 + p.n_1;
  }
  // Reached only by a value outside the four relations; -1 lies below the least answer that is
  // allowed.
  return -1;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class EnunciadosTest : public kit_testing::GameArtTest {};

TEST_F(EnunciadosTest, EveryTemplateDrawsAWholeAnswerFromOneTo84ByItsRelation) {
  engine::library().loadAll();
  for (int index = 0; index < Enunciados::kTemplates; ++index) {
    SCOPED_TRACE("template " + std::to_string(index));
    const std::string text(Enunciados::base[static_cast<size_t>(index)]);
    // Templates 0 to 7 and 22 to 29 are sentences left open, with the lead-in to the answer on a
    // line of its own. The others are questions on a single line.
    const bool completion = index <= 7 || (index >= 22 && index <= 29);
    if (completion) {
      EXPECT_TRUE(text.ends_with(index <= 7 ? "\nEl doble es" : "\nLa mitad es")) << text;
    } else {
      EXPECT_TRUE(text.ends_with("?") && has(text, "¿")) << text;
      EXPECT_FALSE(has(text, "\n")) << text;
    }
    EXPECT_TRUE(has(text, "[n_0]"));
    // The bar separates the three parts of what getEnunciado returns, so one inside a template
    // would shift the parts after it.
    EXPECT_FALSE(has(text, "|"));
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      // Seeding before each draw makes a failure depend on its template and seed alone, not on the
      // draws that came before.
      engine::random().seed(seed);
      auto p = Enunciados::problema(index);
      ASSERT_EQ(p.answer, expected(p)) << "n_0 " << p.n_0 << ", n_1 " << p.n_1;
      ASSERT_EQ(p.answer, std::round(p.answer));
      ASSERT_GE(p.answer, 1);
      ASSERT_LE(p.answer, 84);
      // Every number of the text is 2 or more, so the nouns after it are plural.
      ASSERT_GE(p.n_0, 2);
      // n_1 is checked only where the statement shows it.
      if (has(text, "[n_1]")) {
        ASSERT_GE(p.n_1, 2) << "a divisor or addend below 2";
      }
      ASSERT_NE(p.name_0, p.name_1);
      // An opening bracket left in the finished text would be a placeholder that nothing replaced.
      ASSERT_FALSE(has(p.enunciado, "[")) << p.enunciado;
      ASSERT_TRUE(engine::library().has(p.imagen)) << p.imagen;
      // A picture entry of "[i_0]" means the picture follows the drawn thing, so the thing's
      // plural noun must also be the name of a library picture.
      if (Enunciados::imagenes[static_cast<size_t>(index)] == "[i_0]") {
        ASSERT_EQ(p.imagen, p.item);
        ASSERT_TRUE(has(p.enunciado, p.item)) << p.enunciado;
      }
      // This call is given only the index, so its numbers cannot be matched with those of p. Just
      // its form is checked: two bars, hence three parts.
      std::string whole = Enunciados::getEnunciado(index);
      ASSERT_EQ(std::count(whole.begin(), whole.end(), '|'), 2) << whole;
      // The part after the last bar is the answer, which has to be written as "12" and not "12.0".
      ASSERT_FALSE(has(whole.substr(whole.rfind('|')), ".")) << whole;
    }
  }
}

TEST_F(EnunciadosTest, SharingTemplatesHalveNZeroAndTemplate20DividesByTwo) {
  std::set<int> zeros20;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    engine::random().seed(seed);
    for (int index : {13, 14, 15, 17, 19}) {
      auto p = Enunciados::problema(index);
      EXPECT_EQ(p.n_0 % 2, 0);
      // Multiplying back avoids a truncated division. With n_0 at 12, n_1 must be 6, and 12 / 6 is
      // the answer 2 that these templates share.
      EXPECT_EQ(p.n_1 * 2, p.n_0) << index;
      std::string whole = Enunciados::getEnunciado(index);
      EXPECT_EQ(whole.substr(whole.rfind('|')), "|2");
    }
    auto p = Enunciados::problema(20);
    EXPECT_EQ(p.n_1, 2);
    EXPECT_EQ(p.n_0 % 2, 0);
    zeros20.insert(p.n_0);
  }
  std::set<int> even4to30;
  for (int n = 4; n <= 30; n += 2) even4to30.insert(n);
  // Equal sets prove both directions: no draw falls outside the even numbers from 4 to 30, and
  // each of those 14 numbers came up.
  EXPECT_EQ(zeros20, even4to30);
}

TEST_F(EnunciadosTest, GenerateNumberReadsEachKindOfField) {
  // A range is drawn first and doubled afterwards, so "[2:10]x2" gives only even numbers from 4 to
  // 20. Operators apply from left to right: "12/2x2" is 6 times 2, or 12, and not 12 / 4.
  const struct {
    const char* field;
    std::set<int> values;
  } cases[] = {{"[2:10]x2", {4, 6, 8, 10, 12, 14, 16, 18, 20}},
               {"[2:2]", {2}},
               {"12/2", {6}},
               {"12*2", {24}},
               {"5+7", {12}},
               {"12/2x2", {12}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      engine::random().seed(seed);
      double v = Enunciados::generateNumber(c.field);
      // Checked before the cast to int, which would drop a fraction without a sign.
      ASSERT_EQ(v, std::round(v));
      seen.insert(static_cast<int>(v));
    }
    EXPECT_EQ(seen, c.values);
  }
  EXPECT_EQ(Enunciados::generateNumber("7/2"), 3.5) << "a real division";
  EXPECT_EQ(Enunciados::numberText(2.0), "2");
  EXPECT_EQ(Enunciados::numberText(42), "42");
}

TEST_F(EnunciadosTest, BadFieldsGiveZeroWithALine) {
  testing_support::LogCapture log;
  // Lines that are logged only once per run may already have been used up by an earlier test, so
  // that memory is cleared before counting.
  engine::resetLogOnce();
  // Each field fails in its own way: no number at all, range ends that are not numbers, a division
  // by zero, and an operator with nothing on its left.
  for (const char* field : {"abc", "[a:b]", "4/0", "*3"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(Enunciados::generateNumber(field), 0);
  }
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "enunciados"), 4) << log.text();
}

TEST_F(EnunciadosTest, EachCategoryDrawsItsTemplatesWithEndsHalfAsOften) {
  constexpr int kDraws = 40000;
  const struct {
    const char* category;
    // Both ends are included. "all" stops at 29, so the sums at 30 to 39 come from "suma".
    int first, last;
  } cases[] = {{"doble", 0, 7}, {"multi", 8, 12}, {"divide", 13, 21}, {"mitad", 22, 29},
               {"suma", 30, 39}, {"all", 0, 29}};
  engine::random().seed(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    EXPECT_EQ(Enunciados::categoria(c.category).count(), c.last - c.first + 1);
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[Enunciados::getBase(c.category)];
    // The map is ordered by index, so its first key, last key and size together show that no
    // template of the category was left out and none from outside got in.
    ASSERT_EQ(counts.begin()->first, c.first);
    ASSERT_EQ(counts.rbegin()->first, c.last);
    ASSERT_EQ(static_cast<int>(counts.size()), c.last - c.first + 1);
    // The two ends count as one full share between them. For "doble", 0 to 7, the six inner
    // templates get 1/7 each and the two ends 1/14 each, which adds up to 1.
    const double inner = 1.0 / (c.last - c.first);
    for (auto [index, n] : counts) {
      double share = double(n) / kDraws, want = index == c.first || index == c.last ? inner / 2 : inner;
      // The tolerance is a quarter of the expected share, narrow enough to tell an end from an
      // inner template, whose share is double.
      EXPECT_NEAR(share, want, 0.25 * want) << "template " << index;
    }
  }
}

TEST_F(EnunciadosTest, AnUnknownCategoryIsAllAndAStrayIndexStaysInTheTable) {
  testing_support::LogCapture log;
  engine::resetLogOnce();
  std::set<int> drawn;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    engine::random().seed(seed);
    drawn.insert(Enunciados::getBase("restas"));
  }
  EXPECT_EQ(*drawn.begin(), 0);
  EXPECT_EQ(*drawn.rbegin(), 29);
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "enunciados"), 1) << log.text();
  // An index outside 0 to 39 is moved to the nearest end, and the index in the result tells which
  // template was really used.
  EXPECT_EQ(Enunciados::problema(-3).index, 0);
  EXPECT_EQ(Enunciados::problema(40).index, 39);
  // The unknown category gave one line for all its 300 draws; each stray index adds one more.
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "enunciados"), 3) << log.text();
}

TEST_F(EnunciadosTest, NamesAndThingsAreAllDifferentAndNamesFitTheStatements) {
  std::set<std::string> names(Enunciados::nombres.begin(), Enunciados::nombres.end());
  // A set drops repeats, so two equal names would leave fewer than 11.
  EXPECT_EQ(names.size(), 11u);
  // The size is in bytes, so in UTF-8 an accented letter takes two of the six.
  for (const auto& n : names) EXPECT_LE(n.size(), 6u) << n;
  std::set<std::string> things(Enunciados::items.begin(), Enunciados::items.end());
  EXPECT_EQ(things, (std::set<std::string>{"cromos", "caramelos", "bollos", "globos", "bombones", "bocadillos",
                                           "refrescos"}));
}

// The ends of a "[lo:hi]" field, times 2 with "x2".
std::pair<int, int> endsOf(const std::string& field) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(field, m, std::regex(R"(\[(\d+):(\d+)\](x2)?)"))) << field;
  // The factor applies to both ends: "[2:10]x2" gives 4 and 20.
  int times = m[3].matched ? 2 : 1;
  return {std::stoi(m[1]) * times, std::stoi(m[2]) * times};
}

// Every template with the smallest and the largest numbers of its range,
// each name in each name slot and each thing, written to a file to be read
// for grammar and agreement.
TEST_F(EnunciadosTest, WritesEveryStatementWithItsEndsNamesAndThingsForReading) {
  const std::string path = testing::TempDir() + "enunciados_para_leer.txt";
  std::ofstream out(path);
  ASSERT_TRUE(out);
  int written = 0;
  for (int index = 0; index < Enunciados::kTemplates; ++index) {
    auto fields = sumaventura::splitFields(Enunciados::rangos[static_cast<size_t>(index)], '|');
    auto [lo, hi] = endsOf(fields.front());
    const std::string text(Enunciados::base[static_cast<size_t>(index)]);
    out << "== " << index << " ==\n";
    for (int n_0 : {lo, hi}) {
      int n_1 = 0;
      if (fields.size() == 3) {
        std::string middle = fields[1];
        // A middle field that mentions n_0 is worked out from it, so the number goes in before the
        // field is read: "[n_0]/2" with 12 becomes "12/2", which gives 6.
        if (has(middle, "[n_0]")) n_1 = static_cast<int>(Enunciados::generateNumber(
                                      std::regex_replace(middle, std::regex(R"(\[n_0\])"), std::to_string(n_0))));
        else n_1 = endsOf(middle).first;
      }
      std::vector<int> seconds{n_1};
      // A middle field with its own range adds its upper end too, which makes four pairs of
      // numbers for such a template. A derived one has a single value for each n_0.
      if (fields.size() == 3 && !has(fields[1], "[n_0]")) seconds.push_back(endsOf(fields[1]).second);
      for (int second : seconds) {
        // Each name once in each slot, with a different one in the other.
        const auto& names = Enunciados::nombres;
        for (size_t k = 0; k < names.size(); ++k) {
          // The neighbour in the list, with the last name paired with the first, so the two slots
          // never hold the same entry.
          const std::string& other = names[(k + 1) % names.size()];
          const bool named = has(text, "[name_");
          const bool thing = has(text, "[i_0]");
          for (const auto& item : Enunciados::items) {
            out << Enunciados::rellena(index, n_0, second, names[k], other, item) << "\n";
            if (named) out << Enunciados::rellena(index, n_0, second, other, names[k], item) << "\n";
            ++written;
            // Without a slot for the thing, the other things would only repeat the same sentence,
            // so one pass is enough; the name loop ends early for the same reason.
            if (!thing) break;
          }
          if (!named) break;
        }
      }
    }
  }
  // Closing writes out what is still buffered, so the file is complete by the time its path is
  // printed.
  out.close();
  std::cout << "statements for reading: " << path << " (" << written << " lines)\n";
  EXPECT_GT(written, Enunciados::kTemplates * 2);
}

}  // namespace
