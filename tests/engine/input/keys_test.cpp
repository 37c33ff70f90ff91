/*
 * Tests where a key press goes: first to the global listeners on input().keys(), then to the
 * focused node, and for the back key finally to the quit action. Either stage can be cut off by a
 * listener, by the focus leaving the stage or by a reset of the world. The fixture focuses a
 * shape, records the codes it hears and counts quits, so each test reads the route from codes and
 * quits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

class InputKeysTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base class comes first because the stage and input used below belong to the world it
    // sets up.
    EngineTest::SetUp();
    field = std::make_shared<Shape>(Rect{0, 0, 100, 40}, 0xffffff);
    stage().addChild(field);
    input().setFocus(field);
    heard = field->addEventListener(kKeyDown, [this](Event& e) { codes.push_back(e.keyCode); });
    input().setBackDefault([this] { ++quits; });
  }

  std::shared_ptr<Shape> field;
  std::vector<int> codes;
  Connection heard;
  int quits = 0;
};

TEST_F(InputKeysTest, FocusHearsEveryKeyAfterTheGlobalListeners) {
  std::vector<int> sent = {kKeyBackspace, kKeyEnter};
  for (int k = 48; k <= 57; ++k) sent.push_back(k);
  for (int k = 96; k <= 105; ++k) sent.push_back(k);
  std::vector<int> order;
  Connection global = input().keys().addEventListener(kKeyDown, [&](Event& e) {
    // Before the nth key reaches the focus both lists hold n - 1 codes; if the focus had gone
    // first, codes would be one ahead.
    EXPECT_EQ(codes.size(), order.size()) << "focus heard key " << e.keyCode << " before the global listener";
    order.push_back(e.keyCode);
  });
  for (int k : sent) input().keyDown(k);
  EXPECT_EQ(order, sent);
  EXPECT_EQ(codes, sent);
}

TEST_F(InputKeysTest, FocusNodeTakenAwayHearsNothing) {
  stage().removeChild(field.get());
  input().keyDown(49);
  // Leaving the stage is enough to lose the focus, though the fixture still owns the node.
  EXPECT_EQ(input().focus(), nullptr);

  // Destroyed outright: the focus must not reach it.
  heard.disconnect();
  field.reset();
  // The removal put off its release to the end of a step, so the node is gone only after this.
  steps(1);
  input().keyDown(50);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(input().focus(), nullptr);
}

TEST_F(InputKeysTest, BackKeyQuitsUnlessAListenerPreventsIt) {
  // Stopping and preventing are separate: a stop alone keeps the key from the focus but still
  // quits, and only prevention cancels the quit.
  enum class Global { None, Prevents, StopsOnly, PreventsAndStops };
  struct Case {
    const char* fault;
    Global global;
    bool focusPrevents;
    bool focusHears;
    int quits;
  } cases[] = {
      {"back key without listeners does not quit", Global::None, false, true, 1},
      {"global prevention ignored", Global::Prevents, false, true, 0},
      {"stop without prevention: focus hears it, or quit is cancelled", Global::StopsOnly, false, false, 1},
      {"stop with prevention: focus hears it, or quit runs", Global::PreventsAndStops, false, false, 0},
      {"focus node's prevention ignored", Global::None, true, true, 0},
  };
  for (const auto& c : cases) {
    codes.clear();
    quits = 0;
    // Both connections are local to the loop body, so no case hears listeners left by the one
    // before.
    Connection global = input().keys().addEventListener(kKeyDown, [&](Event& e) {
      if (c.global == Global::Prevents || c.global == Global::PreventsAndStops) e.preventDefault();
      if (c.global == Global::StopsOnly || c.global == Global::PreventsAndStops) e.stopImmediatePropagation();
    });
    Connection focusPrevents;
    if (c.focusPrevents) focusPrevents = field->addEventListener(kKeyDown, [](Event& e) { e.preventDefault(); });
    input().keyDown(kKeyBack);
    EXPECT_EQ(!codes.empty(), c.focusHears) << c.fault;
    EXPECT_EQ(quits, c.quits) << c.fault;
  }
  // Other keys never quit.
  quits = 0;
  input().keyDown(kKeyEnter);
  EXPECT_EQ(quits, 0);
}

TEST_F(InputKeysTest, ResetForgetsListenersAndQuitEvenFromInsideThem) {
  int globalCalls = 0;
  Connection global = input().keys().addEventListener(kKeyDown, [&](Event&) {
    ++globalCalls;
    resetWorld();  // the dispatcher running this listener goes away
  });
  input().keyDown(kKeyBack);
  EXPECT_EQ(globalCalls, 1);
  // The listener prevented nothing, so only the reset, which dropped the quit action, keeps this
  // at 0.
  EXPECT_EQ(quits, 0) << "quit survived the reset";
  EXPECT_TRUE(codes.empty()) << "focus survived the reset";
  EXPECT_FALSE(global.connected());
  input().keyDown(kKeyBack);
  EXPECT_EQ(globalCalls, 1);

  // A quit that resets the world runs on to its end.
  input().setBackDefault([this] {
    resetWorld();
    // This runs after the reset has dropped the action being executed, so the captured pointer
    // must stay valid until the call returns.
    ++quits;
  });
  input().keyDown(kKeyBack);
  EXPECT_EQ(quits, 1);
  input().keyDown(kKeyBack);
  EXPECT_EQ(quits, 1) << "quit survived the reset";
}
