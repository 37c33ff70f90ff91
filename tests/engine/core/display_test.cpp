/*
 * Tests the display tree: how transforms, sizes and masks combine through nested containers, and
 * how children are ordered, moved, found and released. Most tests build small trees off the stage
 * and read the results at once. The removal test puts its node on the stage and needs a step,
 * because a removed node is let go only when the step ends.
 */
#include <gtest/gtest.h>

#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

class DisplayTest : public EngineTest {};

TEST_F(DisplayTest, BoundsThroughNestedTransforms) {
  auto outer = std::make_shared<Container>();
  auto inner = std::make_shared<Container>();
  auto box = std::make_shared<Shape>(Rect{0, 0, 100, 50}, 0xFF0000);
  outer->addChild(inner);
  inner->addChild(box);
  outer->x = 10;
  outer->scaleX = 2;
  inner->y = 5;
  inner->rotation = 90;
  // Turning by 90° takes (x, y) to (-y, x), so the box covers x -50 to 0 and y 0 to 100. The inner
  // offset moves y to 5 to 105; the outer scale and offset take x to -100 to 0, then to -90 to 10.
  auto b = box->getBounds(nullptr);
  // Rotated 90°: the 100 × 50 box stands 50 wide and 100 tall, then doubled across.
  EXPECT_NEAR(b.x, 10 - 100, 1e-9);
  EXPECT_NEAR(b.y, 5, 1e-9);
  EXPECT_NEAR(b.width, 100, 1e-9);
  EXPECT_NEAR(b.height, 100, 1e-9);
  Point back = box->globalToLocal(box->localToGlobal({30, 20}));
  EXPECT_NEAR(back.x, 30, 1e-9);
  EXPECT_NEAR(back.y, 20, 1e-9);
}

TEST_F(DisplayTest, SettingWidthAndHeightScales) {
  auto c = std::make_shared<Container>();
  c->addChild(std::make_shared<Shape>(Rect{-10, 0, 40, 20}, 0));
  c->addChild(std::make_shared<Shape>(Rect{0, 0, 10, 60}, 0));
  // The shapes span x -10 to 30 and y 0 to 60 together, giving 40 by 60. Setting 80 and 30
  // therefore needs scales of 80 / 40 = 2 and 30 / 60 = 0.5.
  EXPECT_DOUBLE_EQ(c->width(), 40);
  EXPECT_DOUBLE_EQ(c->height(), 60);
  c->setWidth(80);
  c->setHeight(30);
  EXPECT_DOUBLE_EQ(c->scaleX, 2);
  EXPECT_DOUBLE_EQ(c->scaleY, 0.5);
  EXPECT_DOUBLE_EQ(c->width(), 80);
  // An empty container has no size and ignores a new one.
  auto empty = std::make_shared<Container>();
  empty->setWidth(50);
  EXPECT_DOUBLE_EQ(empty->scaleX, 1);
  EXPECT_DOUBLE_EQ(empty->width(), 0);
}

TEST_F(DisplayTest, StackingOrderOperations) {
  auto c = std::make_shared<Container>();
  std::vector<NodePtr> n;
  for (int i = 0; i < 4; ++i) {
    n.push_back(std::make_shared<Node>());
    n.back()->name = std::string(1, char('a' + i));
    c->addChild(n.back());
  }
  auto names = [&] {
    std::string s;
    for (auto& ch : c->children()) s += ch->name;
    return s;
  };
  // The node is already a child, so this moves it: the list still has four names.
  c->addChildAt(n[3], 0);
  EXPECT_EQ(names(), "dabc");
  c->swapChildren(n[0].get(), n[2].get());
  EXPECT_EQ(names(), "dcba");
  c->setChildIndex(n[3].get(), 3);
  EXPECT_EQ(names(), "cbad");
  EXPECT_EQ(c->getChildByName("b"), n[1]);
  EXPECT_EQ(c->getChildIndex(n[0].get()), 2);
  // Adding to another parent moves the child.
  auto other = std::make_shared<Container>();
  other->addChild(n[0]);
  EXPECT_EQ(names(), "cbd");
  EXPECT_EQ(n[0]->parent(), other.get());
  // A container cannot become its own descendant.
  other->addChild(c);
  // c is now inside other, so accepting this would close a loop of parents. The refused call
  // leaves other without a parent.
  c->addChild(other);
  EXPECT_EQ(other->parent(), nullptr);
}

TEST_F(DisplayTest, RemovedNodeLivesUntilTheStepEnds) {
  std::weak_ptr<Node> w;
  {
    auto n = std::make_shared<Node>();
    w = n;
    stage().addChild(n);
  }
  // The pointer from lock() lasts only to the end of this statement, so it is not what keeps the
  // node alive at the next check.
  stage().removeChild(w.lock().get());
  EXPECT_FALSE(w.expired());
  steps(1);
  EXPECT_TRUE(w.expired());
}

TEST_F(DisplayTest, MaskLimitsHitsAndIsNotPartOfBounds) {
  auto c = std::make_shared<Container>();
  auto pic = std::make_shared<Shape>(Rect{0, 0, 100, 100}, 0);
  auto m = std::make_shared<Shape>(Rect{0, 0, 300, 50}, 0);
  c->addChild(pic);
  c->addChild(m);
  pic->setMask(m);
  EXPECT_TRUE(m->isMask());
  EXPECT_TRUE(pic->hitTestPoint({10, 10}));
  EXPECT_FALSE(pic->hitTestPoint({10, 60}));
  // The mask is 300 wide, and counting it would give 300 here.
  EXPECT_DOUBLE_EQ(c->width(), 100);
  pic->setMask(nullptr);
  EXPECT_FALSE(m->isMask());
  EXPECT_TRUE(pic->hitTestPoint({10, 60}));
}

TEST_F(DisplayTest, DescendantsInDrawingOrderAndTheFirstByName) {
  auto top = std::make_shared<Container>();
  auto a = std::make_shared<Container>();
  auto b = std::make_shared<Node>();
  auto inner = std::make_shared<Node>();
  a->name = "a";
  b->name = "b";
  inner->name = "b";  // the same name deeper, but earlier in drawing order
  a->addChild(inner);
  top->addChild(a);
  top->addChild(b);
  std::vector<Node*> order;
  top->forEachDescendant([&](const NodePtr& n) { order.push_back(n.get()); });
  // A parent comes before its children, and the node the walk starts from is not listed.
  EXPECT_EQ(order, (std::vector<Node*>{a.get(), inner.get(), b.get()}));
  EXPECT_EQ(top->findDescendant("b"), inner);
  EXPECT_EQ(top->findDescendant("nope"), nullptr);
}
