/*
 * Tests event dispatch: how long a listener lasts, the order listeners run in, bubbling to
 * parents, and what happens when listeners change the tree or the listener list in the middle of a
 * dispatch. A listener lives as long as the Connection returned for it, so the tests keep each one
 * in a variable that spans the dispatches it should hear.
 */
#include <gtest/gtest.h>

#include "engine/display/container.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

class EventTest : public EngineTest {};

TEST_F(EventTest, ListenerEndsWithItsConnection) {
  EventDispatcher d;
  int calls = 0;
  {
    Connection c = d.on("ping", [&] { ++calls; });
    d.dispatchEvent("ping");
  }
  d.dispatchEvent("ping");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(d.hasEventListener("ping"));
}

TEST_F(EventTest, ListenerRemovingItselfAndAnotherDuringDispatch) {
  EventDispatcher d;
  std::vector<std::string> order;
  Connection a, b, c;
  // Listeners run in the order they were added, so b is cut off before its turn and must not run
  // even in the dispatch already under way.
  a = d.on("go", [&] {
    order.push_back("a");
    a.disconnect();
    b.disconnect();
  });
  b = d.on("go", [&] { order.push_back("b"); });
  Connection late;
  c = d.on("go", [&] {
    order.push_back("c");
    // Added during dispatch: waits for the next one.
    if (!late.connected()) late = d.on("go", [&] { order.push_back("late"); });
  });
  d.dispatchEvent("go");
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
  d.dispatchEvent("go");
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "c", "late"}));
}

TEST_F(EventTest, BubblesThroughTheChainFixedBeforeDispatch) {
  auto top = std::make_shared<Container>();
  auto mid = std::make_shared<Container>();
  auto leaf = std::make_shared<Node>();
  top->addChild(mid);
  mid->addChild(leaf);
  std::vector<std::string> seen;
  bool first = true;
  Connection c1 = mid->addEventListener("COMPLETE", [&](Event& e) {
    seen.push_back("mid");
    // The checks and the removal belong to the first dispatch only; later calls just record the
    // name.
    if (!std::exchange(first, false)) return;
    EXPECT_EQ(e.target, leaf.get());
    EXPECT_EQ(e.currentTarget, mid.get());
    // Tearing the chain apart does not change where this event goes.
    top->removeChild(mid.get());
  });
  Connection c2 = top->on("COMPLETE", [&] { seen.push_back("top"); });
  leaf->dispatchEvent("COMPLETE", true);
  EXPECT_EQ(seen, (std::vector<std::string>{"mid", "top"}));

  // Without bubbling only the target hears it.
  seen.clear();
  // The leaf is still a child of mid, so a second "mid" would appear here if its event had
  // bubbled.
  mid->dispatchEvent("COMPLETE", false);
  leaf->dispatchEvent("COMPLETE", false);
  EXPECT_EQ(seen, (std::vector<std::string>{"mid"}));
}

TEST_F(EventTest, StopPropagationAndPreventDefault) {
  auto top = std::make_shared<Container>();
  auto leaf = std::make_shared<Node>();
  top->addChild(leaf);
  int topCalls = 0, second = 0;
  Connection a = leaf->addEventListener("k", [&](Event& e) {
    e.preventDefault();
    e.stopImmediatePropagation();
  });
  Connection b = leaf->on("k", [&] { ++second; });
  Connection c = top->on("k", [&] { ++topCalls; });
  // The result is false because the default was prevented. The immediate stop silences both the
  // leaf's second listener and the parent.
  EXPECT_FALSE(leaf->dispatchEvent("k", true));
  EXPECT_EQ(second, 0);
  EXPECT_EQ(topCalls, 0);
}

TEST_F(EventTest, TargetReleasedByItsOwnListenerSurvivesTheDispatch) {
  auto holder = std::make_shared<Container>();
  std::weak_ptr<Node> weak;
  {
    auto leaf = std::make_shared<Container>();
    weak = leaf;
    holder->addChild(leaf);
  }
  static Connection c;
  int after = 0;
  c = weak.lock()->addEventListener("bye", [&](Event& e) {
    holder->removeChild(static_cast<Node*>(e.currentTarget));
    // Flushing the deferred releases here takes away the holder's last claim on the node, so the
    // dispatch itself must keep it alive for the second listener.
    releaseDeferred();
    ++after;
  });
  Connection d = weak.lock()->on("bye", [&] { ++after; });
  weak.lock()->dispatchEvent("bye");
  EXPECT_EQ(after, 2);
  // The connection is static and outlives the test, while its listener refers to locals, so it
  // must be cut before they go.
  c.disconnect();
}
