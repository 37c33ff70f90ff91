/*
 * Feeds pointer positions and presses into the engine's input and checks what reacts: which node a
 * hit test picks, who hears press, release and click, and how a drag moves its node. A test builds
 * a small scene on the global stage through the helpers, calls input(), then compares node names
 * or coordinates. Later siblings lie in front of earlier ones, so build order decides what gets
 * hit. The stage and the input are shared state, so tests that rebuild their scene per case call
 * resetWorld() first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// The rectangle is in the shape's own coordinates and x and y keep their defaults. The caller
// shares ownership with the parent, so a test that wants the node destroyed must remove it and
// also reset its own pointer.
std::shared_ptr<Shape> addShape(Container& parent, const std::string& name, Rect r) {
  auto s = std::make_shared<Shape>(r, 0xff0000);
  s->name = name;
  parent.addChild(s);
  return s;
}

ContainerPtr addContainer(Container& parent, const std::string& name) {
  auto c = std::make_shared<Container>();
  c->name = name;
  parent.addChild(c);
  return c;
}

std::string hitName(double x, double y) {
  auto hit = input().hitTest(x, y);
  return hit ? hit->name : "(none)";
}

// Records the names of the targets of one event type heard on the stage.
struct Heard {
  // The listener captures this, so a Heard must stay where it was built: a copy's names would stay
  // empty while the original's fill. The stage is recognised by address first; any other target is
  // cast to Node unchecked.
  Heard(const std::string& type) {
    c = stage().addEventListener(type, [this](Event& e) {
      names.push_back(e.target == &stage() ? "(stage)" : static_cast<Node*>(e.target)->name);
    });
  }
  std::vector<std::string> names;
  Connection c;
};

void tap(double x, double y, int pointerId = 0) {
  input().pointerDown(x, y, pointerId);
  input().pointerUp(x, y, pointerId);
}

}  // namespace

class InputPointerTest : public EngineTest {};

TEST_F(InputPointerTest, HitTestFollowsRotationScaleAndNesting) {
  // Rotated a quarter turn and stretched: local (x, y) lands at (400 - y, 300 + 2x).
  auto outer = addContainer(stage(), "outer");
  outer->x = 400;
  outer->y = 300;
  outer->scaleX = 2;
  outer->rotation = 90;
  auto inner = addContainer(*outer, "inner");
  inner->x = 10;
  // Inner shifts the bar to 10..30 along outer's x, which gives global y from 300 + 2 * 10 = 320
  // to 300 + 2 * 30 = 360. Its y of 0..10 gives global x from 400 down to 390.
  addShape(*inner, "bar", {0, 0, 20, 10});  // global x 390..400, y 320..360

  // A square turned 45°: the corners of its axis-aligned bounds are empty.
  auto diamond = addShape(stage(), "diamond", {-50, -50, 100, 100});
  diamond->x = 800;
  diamond->y = 400;
  diamond->rotation = 45;

  // The point (395, 315) would hit the bar if inner's shift were ignored. The diamond reaches 50 *
  // √2, about 70.7, from its centre along each axis: (860, 400) is 60 away and hits, while (845,
  // 445) lies inside the bounds but misses, since 45 + 45 = 90 is more than 70.7.
  struct Case {
    double x, y;
    const char* expected;
  } cases[] = {
      {395, 340, "bar"},     {405, 340, "(none)"},    {395, 365, "(none)"}, {395, 315, "(none)"},
      {860, 400, "diamond"}, {800, 465, "diamond"},   {845, 445, "(none)"}, {755, 355, "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(hitName(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(InputPointerTest, HitTestSkipsHiddenMaskedAndDisabledNodes) {
  // A shape at the back, and a container in front holding a shape over it.
  struct Scene {
    std::shared_ptr<Shape> back;
    ContainerPtr front;
    std::shared_ptr<Shape> face;
  };
  struct Case {
    // Printed when the case fails, so it names the misbehaviour seen then, not the setup.
    const char* fault;
    std::function<void(Scene&)> setup;
    Point at;
    const char* expected;
  } cases[] = {
      {"front child loses to the back", [](Scene&) {}, {20, 20}, "face"},
      {"hidden node is hit", [](Scene& s) { s.face->visible = false; }, {20, 20}, "back"},
      {"hidden parent's child is hit", [](Scene& s) { s.front->visible = false; }, {20, 20}, "back"},
      {"disabled node blocks what lies behind", [](Scene& s) { s.face->mouseEnabled = false; }, {20, 20}, "back"},
      {"container does not stand for its children", [](Scene& s) { s.front->mouseChildren = false; }, {20, 20},
       "front"},
      {"standing container ignores its children's flags",
       [](Scene& s) {
         s.front->mouseChildren = false;
         s.face->mouseEnabled = false;
       },
       {20, 20}, "front"},
      {"disabled standing container blocks what lies behind",
       [](Scene& s) {
         s.front->mouseChildren = false;
         s.front->mouseEnabled = false;
       },
       {20, 20}, "back"},
      {"hit outside the mask",
       [](Scene& s) { s.front->setMask(addShape(stage(), "mask", {50, 50, 50, 50})); }, {20, 20}, "back"},
      {"no hit inside the mask",
       [](Scene& s) { s.front->setMask(addShape(stage(), "mask", {50, 50, 50, 50})); }, {70, 70}, "face"},
      {"mask node itself is hit",
       [](Scene& s) { s.back->setMask(addShape(stage(), "mask", {0, 0, 200, 200})); }, {150, 150}, "(none)"},
  };
  for (const auto& c : cases) {
    // A case leaves flags and masks behind, so the next needs a fresh stage. In the mask cases the
    // mask is added last and lies in front, yet must not be hit itself: at (70, 70) the face
    // behind it answers, and at (150, 150), where nothing but the mask lies, there is no hit.
    resetWorld();
    Scene s;
    s.back = addShape(stage(), "back", {0, 0, 100, 100});
    s.front = addContainer(stage(), "front");
    s.face = addShape(*s.front, "face", {0, 0, 100, 100});
    c.setup(s);
    EXPECT_EQ(hitName(c.at.x, c.at.y), c.expected) << c.fault;
  }
}

TEST_F(InputPointerTest, TapNeedsPressAndReleaseOnTheSameNode) {
  auto group = addContainer(stage(), "group");
  auto a = addShape(*group, "a", {0, 0, 100, 100});
  auto b = addShape(*group, "b", {200, 0, 100, 100});
  // These listen on the stage, so a recorded "a" also shows that the event bubbled up from a
  // through group.
  Heard downs(kMouseDown), ups(kMouseUp), clicks(kClick);
  int groupClicks = 0;
  Point at;
  Connection c1 = group->on(kClick, [&] { ++groupClicks; });
  Connection c2 = a->addEventListener(kMouseDown, [&](Event& e) { at = {e.stageX, e.stageY}; });

  tap(30, 40);
  EXPECT_EQ(clicks.names, std::vector<std::string>{"a"});
  EXPECT_EQ(groupClicks, 1) << "click does not bubble";
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 40);

  // Pressed on a, released on b: a release on b, and no tap anywhere.
  input().pointerDown(30, 40);
  input().pointerUp(250, 40);
  EXPECT_EQ(ups.names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(clicks.names, std::vector<std::string>{"a"});

  // Nothing under the pointer: the stage itself hears it.
  tap(700, 700);
  // The second "a" comes from the press that was released on b: a press counts even when no click
  // follows.
  EXPECT_EQ(downs.names, (std::vector<std::string>{"a", "a", "(stage)"}));
  EXPECT_EQ(clicks.names, (std::vector<std::string>{"a", "(stage)"}));
}

TEST_F(InputPointerTest, PressedNodeTakenAwayGetsNoTap) {
  auto button = addShape(stage(), "button", {0, 0, 100, 100});
  std::weak_ptr<Node> watch = button;
  Heard clicks(kClick);
  Connection c = button->on(kMouseDown, [&] { stage().removeChild(button.get()); });
  input().pointerDown(50, 50);
  // The listener reads button by reference, so it is disconnected before the reset leaves that
  // pointer empty.
  c.disconnect();
  button.reset();
  steps(1);  // removed nodes are released at the end of the step
  // If the node were still alive, the release below would not test a pressed node that is gone.
  ASSERT_TRUE(watch.expired());
  input().pointerUp(50, 50);
  EXPECT_TRUE(clicks.names.empty());

  // Removed by its own release listener: the tap must not follow.
  auto other = addShape(stage(), "other", {0, 0, 100, 100});
  // Here the local pointer keeps the node alive, so this covers removal from the stage without
  // destruction.
  int otherClicks = 0;
  Connection c2 = other->on(kMouseUp, [&] { stage().removeChild(other.get()); });
  Connection c3 = other->on(kClick, [&] { ++otherClicks; });
  tap(50, 50);
  EXPECT_EQ(otherClicks, 0);
}

TEST_F(InputPointerTest, DragKeepsItsOffsetInAMovedScaledParentAndStaysInBounds) {
  auto board = addContainer(stage(), "board");
  board->x = 100;
  board->y = 50;
  board->scaleX = board->scaleY = 2;
  auto piece = addShape(*board, "piece", {0, 0, 10, 10});
  piece->x = piece->y = 10;  // global (120, 70)
  Connection c = piece->on(kMouseDown, [&] { input().startDrag(piece, false, Rect{0, 0, 100, 40}); });

  input().pointerDown(130, 80);  // (15, 15) on the board: the piece sits 5 up and left of it
  ASSERT_EQ(input().dragged(), piece);
  // Board coordinates are the global ones less (100, 50), halved; the grab offset of 5 is then
  // taken off and the result held within the bounds, which are in board coordinates too. Pointer
  // (150, 100) gives (25, 25), then (20, 20). Pointer (500, 500) gives (200, 225), then (195,
  // 220), held to (100, 40).
  struct Case {
    Point pointer, expected;
  } cases[] = {{{150, 100}, {20, 20}}, {{500, 500}, {100, 40}}, {{0, 0}, {0, 0}}, {{210, 90}, {50, 15}}};
  for (const auto& k : cases) {
    input().pointerMove(k.pointer.x, k.pointer.y);
    EXPECT_EQ(piece->x, k.expected.x) << k.pointer.x << "," << k.pointer.y;
    EXPECT_EQ(piece->y, k.expected.y) << k.pointer.x << "," << k.pointer.y;
  }
  input().pointerUp(210, 90);
  input().stopDrag();
  input().pointerMove(300, 300);
  // A drag still running would have put x at (300 - 100) / 2 - 5 = 95.
  EXPECT_EQ(piece->x, 50);
  EXPECT_EQ(input().dragged(), nullptr);
}

TEST_F(InputPointerTest, LockCenterPutsTheOriginOnThePointerAtOnce) {
  auto piece = addShape(stage(), "piece", {-20, -20, 40, 40});
  piece->x = piece->y = 100;
  Connection c = piece->on(kMouseDown, [&] { input().startDrag(piece, true); });
  // The press is 10 right of and 10 above the origin. With the offset kept, the piece would stay
  // at (100, 100) until the pointer moved; locked, it jumps during the press itself.
  input().pointerDown(110, 90);
  EXPECT_EQ(piece->x, 110);
  EXPECT_EQ(piece->y, 90);
  input().pointerMove(400, 300);
  EXPECT_EQ(piece->x, 400);
  EXPECT_EQ(piece->y, 300);
}

TEST_F(InputPointerTest, DraggedNodeDestroyedEndsTheDrag) {
  auto piece = addShape(stage(), "piece", {0, 0, 40, 40});
  input().pointerDown(10, 10);
  input().startDrag(piece);
  stage().removeChild(piece.get());
  piece.reset();
  steps(1);
  EXPECT_EQ(input().dragged(), nullptr);
  input().pointerMove(200, 200);  // must not touch the freed node
  input().pointerUp(200, 200);
}

TEST_F(InputPointerTest, SecondFingerCountsOnlyWithoutSingleTouch) {
  // With single touch on, finger 2 goes unheard while finger 1 is down: one press, one click and
  // one move. With it off, b's click comes before a's because finger 2 lifts first.
  struct Case {
    bool singleTouch;
    std::vector<std::string> downs, clicks;
    int movesHeard;
  } cases[] = {
      {true, {"a"}, {"a"}, 1},
      {false, {"a", "b"}, {"b", "a"}, 2},
  };
  for (const auto& k : cases) {
    resetWorld();
    input().setSingleTouch(k.singleTouch);
    auto a = addShape(stage(), "a", {0, 0, 100, 100});
    auto b = addShape(stage(), "b", {200, 0, 100, 100});
    Heard downs(kMouseDown), clicks(kClick), moves(kMouseMove);
    // Finger 1 drags a; finger 2 taps b while finger 1 is still down.
    input().pointerDown(50, 50, 1);
    input().startDrag(a);
    input().pointerDown(250, 50, 2);
    input().pointerMove(260, 60, 2);
    input().pointerUp(250, 50, 2);
    EXPECT_EQ(a->x, 0) << "another finger moved the drag";
    // The pointer goes from 50 to 60, so a moves by 10. The release at (60, 50) is therefore still
    // on a, and a drag does not cancel its click.
    input().pointerMove(60, 50, 1);
    EXPECT_EQ(a->x, 10) << "the dragging finger lost the drag";
    input().pointerUp(60, 50, 1);
    EXPECT_EQ(downs.names, k.downs) << "single touch " << k.singleTouch;
    EXPECT_EQ(clicks.names, k.clicks) << "single touch " << k.singleTouch;
    EXPECT_EQ(static_cast<int>(moves.names.size()), k.movesHeard) << "single touch " << k.singleTouch;

    // Once the first finger is up, a new one counts again.
    tap(250, 50, 3);
    EXPECT_EQ(clicks.names.back(), "b");
  }
}
