// The hundred table: which tiles each sequence of taps colours as tens and
// as ones, the sign, the summary and the marks; closing and reopening.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/stage.h"
#include "kit/tabla_pop.h"
#include "tests/kit/kit_fixture.h"

using sumaventura::TablaPop;

namespace {

constexpr int kErase = -1;

// One sequence of taps and the table it must leave. Ranges are inclusive and written in walking
// order from the start, so a backward walk has From above To. Taps 23 then 58 lie 35 apart: three
// tens colour the 30 tiles 24 to 53 and five ones colour 54 to 58, while the start tile itself
// stays uncoloured.
struct Case {
  std::vector<int> taps;  // tile numbers, or kErase for the erase button
  int tensFrom, tensTo;   // 0, 0 for none
  int onesFrom, onesTo;
  const char* sign;
  int tens, ones, distance;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case; it
// makes a failed case show its taps.
void PrintTo(const Case& c, std::ostream* os) {
  *os << "taps";
  for (int t : c.taps) *os << " " << (t == kErase ? std::string("erase") : std::to_string(t));
}

const Case kCases[] = {
    {{23}, 0, 0, 0, 0, "+", 0, 0, 0},
    {{23, 58}, 24, 53, 54, 58, "+", 3, 5, 35},
    {{58, 23}, 57, 28, 27, 23, "-", 3, 5, 35},
    {{100, 1}, 99, 10, 9, 1, "-", 9, 9, 99},
    {{20, 50}, 21, 50, 0, 0, "+", 3, 0, 30},
    {{23, 58, 40}, 24, 33, 34, 40, "+", 1, 7, 17},
    {{23, kErase, 40}, 0, 0, 0, 0, "+", 0, 0, 0},
};

// Takes the ends in either order, so 57 to 28 holds 30 just as 28 to 57 does. A first end of 0
// means no range and matches nothing.
bool within(int n, int a, int b) { return a != 0 && n >= std::min(a, b) && n <= std::max(a, b); }

class TablaPopTest : public kit_testing::GameArtTest {
 protected:
  std::shared_ptr<TablaPop> open() {
    owner = std::make_shared<engine::Container>();
    engine::stage().addChild(owner);
    auto pop = TablaPop::create(owner);
    owner->addChild(pop);
    return pop;
  }
  // Gives "(none)" when the clip or its field can't be found, so a lost child can't pass for a
  // field that is empty.
  static std::string number(const TablaPop& pop, const std::string& tile) {
    auto t = pop.getChild<engine::Container>(tile);
    auto f = t ? t->getChild<engine::TextField>("txt_num") : nullptr;
    return f ? f->text() : "(none)";
  }
  static std::string text(const TablaPop& pop, const std::string& name) {
    auto f = pop.getChild<engine::TextField>(name);
    return f ? f->text() : "(none)";
  }
  engine::ContainerPtr owner;
};

class Tabla : public TablaPopTest, public testing::WithParamInterface<Case> {};

TEST_P(Tabla, TapsColourTheWayAndWriteItOut) {
  const Case& c = GetParam();
  auto pop = open();
  // Follow the pop-up's own state by hand: the first tap fixes the start, each later tap moves
  // only the end, and erasing clears both. Taps 23, 58, 40 therefore give start 23 and end 40, a
  // distance of 17.
  int start = 0, end = 0;
  for (int t : c.taps) {
    if (t == kErase) {
      pop->resetFirstTile();
      start = end = 0;
      continue;
    }
    pop->clickTile(t);
    if (!start) start = t;
    end = t;
  }
  for (int n = 1; n <= 100; ++n) {
    SCOPED_TRACE(n);
    std::string want = within(n, c.tensFrom, c.tensTo) ? "decena" : within(n, c.onesFrom, c.onesTo) ? "unidad" : "inactivo";
    EXPECT_EQ(pop->tile(n)->currentFrameLabel(), want);
    EXPECT_EQ(number(*pop, "tile_" + std::to_string(n)), std::to_string(n));
  }
  if (!start) {
    // Erased: nothing marked, the summary empty, and the next tap starts anew.
    EXPECT_EQ(pop->firstTile(), 0);
    EXPECT_EQ(text(*pop, "txt_signo"), "");
    EXPECT_EQ(number(*pop, "res_res"), "");
    pop->clickTile(c.taps.back());
    EXPECT_EQ(pop->firstTile(), c.taps.back());
    return;
  }
  EXPECT_EQ(text(*pop, "txt_signo"), c.sign);
  EXPECT_EQ(text(*pop, "res_txt_signo"), c.sign);
  EXPECT_EQ(number(*pop, "num_ini"), std::to_string(start));
  EXPECT_EQ(number(*pop, "num_dec"), std::to_string(c.tens));
  EXPECT_EQ(number(*pop, "num_uni"), std::to_string(c.ones));
  // The summary reads as a sum: start, sign, distance, result. For 23 then 58 it is 23 + 35 = 58,
  // so res_fin holds the distance and res_res the last tile tapped.
  EXPECT_EQ(number(*pop, "res_ini"), std::to_string(start));
  EXPECT_EQ(number(*pop, "res_fin"), std::to_string(c.distance));
  EXPECT_EQ(number(*pop, "res_res"), std::to_string(end));
  EXPECT_EQ(pop->getChild<engine::Clip>("num_dec")->currentFrameLabel(), "decena");
  EXPECT_EQ(pop->getChild<engine::Clip>("num_uni")->currentFrameLabel(), "unidad");
  // The two marks stand on the start and the end, above every tile.
  int marks = 0;
  // The marks have no name to look up, so they are told from the other children by being visible,
  // nameless, closed to the mouse and holding exactly one child. A single tap still gives two,
  // both on the same tile.
  for (auto& child : pop->children()) {
    if (!child->visible || !child->name.empty() || child->mouseEnabled) continue;
    auto* c2 = dynamic_cast<engine::Container*>(child.get());
    if (!c2 || c2->numChildren() != 1) continue;
    EXPECT_TRUE((child->x == pop->tile(start)->x && child->y == pop->tile(start)->y) ||
                (child->x == pop->tile(end)->x && child->y == pop->tile(end)->y));
    EXPECT_GT(pop->getChildIndex(child.get()), pop->getChildIndex(pop->tile(100).get()));
    ++marks;
  }
  EXPECT_EQ(marks, 2);
}

INSTANTIATE_TEST_SUITE_P(HundredTable, Tabla, testing::ValuesIn(kCases));

TEST_F(TablaPopTest, ClosingFadesItOutOfItsOwnerAndReopeningIsFresh) {
  auto pop = open();
  testing_support::EngineTest::steps(12);
  EXPECT_DOUBLE_EQ(pop->alpha, 1);
  EXPECT_DOUBLE_EQ(pop->scaleX, 1);
  pop->clickTile(23);
  pop->clickTile(58);
  pop->close();
  pop->clickTile(70);  // a tap while it fades changes nothing
  EXPECT_EQ(pop->lastTile(), 58);
  testing_support::EngineTest::steps(12);
  EXPECT_EQ(owner->getChildByName(TablaPop::kName), nullptr);
  auto again = TablaPop::create(owner);
  EXPECT_EQ(again->firstTile(), 0);
  EXPECT_EQ(again->tile(58)->currentFrameLabel(), "inactivo");
}

}  // namespace
