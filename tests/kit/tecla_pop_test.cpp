/*
 * Drives the keypad pop-up the way a game does: open it for a text box, type by key or tap, then
 * confirm or close. Typed digits gather in the pop-up's own display, and only OK copies them to
 * the box and sends kSubmit. Both fades are over after nine steps, and until the closing one ends
 * the pop-up stays in its owner under its name, which keeps a second one from opening.
 */
#include <gtest/gtest.h>

#include "engine/display/text_field.h"
#include "kit/tecla_pop.h"
#include "tests/kit/fx_fixture.h"

using sumaventura::kSubmit;
using sumaventura::TeclaPop;

namespace {

class TeclaPopTest : public kit_testing::FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    box = std::make_shared<engine::TextField>();
    box->setText("12");
    owner->addChild(box);
  }
  // As a game opens it on a tap on a box.
  std::shared_ptr<TeclaPop> open(unsigned maxLength = 2) {
    if (owner->getChildByName("teclapop")) return nullptr;  // one at a time
    auto pop = TeclaPop::create(box, owner, maxLength);
    owner->addChild(pop);
    engine::input().setFocus(pop->teclado());
    submit = pop->on(kSubmit, [this] { ++submits; });
    return pop;
  }
  engine::TextFieldPtr display(const TeclaPop& pop) {
    return pop.getChild<engine::Container>("marco_num")->getChild<engine::TextField>("txt_resultado");
  }

  engine::TextFieldPtr box;
  int submits = 0;
  engine::Connection submit;
};

TEST_F(TeclaPopTest, OpensEmptyAtTheCentreFadingIn) {
  auto pop = open(3);
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->name, "teclapop");
  EXPECT_EQ(pop->x, 683);
  EXPECT_EQ(pop->y, 384);
  EXPECT_EQ(pop->alpha, 0);
  EXPECT_EQ(pop->scaleX, 0.8);
  EXPECT_EQ(pop->scaleY, 0.8);
  EXPECT_EQ(display(*pop)->text(), "");  // the box's "12" is typed again
  auto keypad = pop->teclado();
  EXPECT_EQ(keypad->parent(), pop.get());
  EXPECT_EQ(keypad->x, 45);
  EXPECT_EQ(keypad->y, -305);
  EXPECT_FALSE(keypad->getChildByName("focus")->visible);
  EXPECT_EQ(keypad->max_length, 3u);
  steps(9);
  EXPECT_DOUBLE_EQ(pop->alpha, 1);
  EXPECT_DOUBLE_EQ(pop->scaleX, 1);
  EXPECT_DOUBLE_EQ(pop->scaleY, 1);
}

TEST_F(TeclaPopTest, ConfirmCopiesTheDisplayAlsoWhenEmptyThenCloses) {
  struct Case {
    std::vector<int> keys;
    std::string expected;
  };
  // Key codes of the main row are 48 plus the digit, so 55 and 48 type "70". With no keys, OK
  // writes the empty display over "12".
  for (const Case& c : {Case{{55, 48}, "70"}, Case{{}, ""}}) {
    SCOPED_TRACE("typed \"" + c.expected + "\"");
    box->setText("12");
    submits = 0;
    auto pop = open();
    ASSERT_TRUE(pop);
    steps(9);
    for (int k : c.keys) engine::input().keyDown(k);
    EXPECT_EQ(box->text(), "12");  // nothing reaches the box before OK
    engine::input().keyDown(engine::kKeyEnter);
    EXPECT_EQ(box->text(), c.expected);
    EXPECT_EQ(submits, 1);
    steps(8);
    EXPECT_TRUE(owner->getChildByName("teclapop"));
    steps(1);
    EXPECT_FALSE(owner->getChildByName("teclapop"));
    EXPECT_EQ(submits, 1);
  }
}

TEST_F(TeclaPopTest, CloseButtonLeavesTheBoxAndKeepsTheNameWhileFading) {
  auto pop = open();
  steps(9);
  tap(*pop->teclado()->getChildByName("btn_5"));
  tap(*pop->getChildByName("btn_close"));
  EXPECT_EQ(box->text(), "12");
  EXPECT_EQ(submits, 0);
  steps(4);
  EXPECT_LT(pop->alpha, 1);
  EXPECT_GT(pop->scaleX, 0.8);
  // A tap on another box now opens nothing; the keypad still types, but
  // nobody hears its OK.
  EXPECT_FALSE(open());
  tap(*pop->teclado()->getChildByName("btn_ok"));
  EXPECT_EQ(submits, 0);
  // Four steps plus five make the nine of the fade. The local pointer keeps the pop-up alive, so
  // its last alpha and scale can still be read after it has left the owner.
  steps(5);
  EXPECT_EQ(pop->alpha, 0);
  EXPECT_DOUBLE_EQ(pop->scaleX, 0.8);
  EXPECT_FALSE(owner->getChildByName("teclapop"));
  EXPECT_EQ(box->text(), "12");
  EXPECT_TRUE(open());
}

TEST_F(TeclaPopTest, ClosingDuringTheFadeInFadesOutFromWhereItWas) {
  auto pop = open();
  steps(3);
  double shown = pop->alpha;
  tap(*pop->getChildByName("btn_close"));
  // One step must already lower alpha: the fade out goes on from the partial value reached after
  // three steps, without jumping to 1 first.
  steps(1);
  EXPECT_LT(pop->alpha, shown);
  steps(8);
  EXPECT_FALSE(owner->getChildByName("teclapop"));
}

TEST_F(TeclaPopTest, GameRemovedWhileThePopUpFadesIsSafe) {
  // Only a weak pointer is kept, since a strong one here would hold the pop-up alive and defeat
  // the last check. Twelve steps outlast the nine of the fade.
  std::weak_ptr<TeclaPop> weak = open();
  engine::input().keyDown(engine::kKeyEnter);
  engine::stage().removeChild(owner.get());
  owner.reset();
  steps(12);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
