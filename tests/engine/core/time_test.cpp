/*
 * Tests everything driven by time: easing curves, the seeded random source, tweens, per-frame
 * steps and timers. The engine fixture's steps() advances the world by whole frames at 30 a
 * second, so durations are checked as frame counts: 0.1 s is 3 frames and 0.5 s is 15. Several
 * tests drop a target, an owner or a timer midway, to pin down who keeps what alive and which
 * listeners may still be called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/display/container.h"
#include "engine/time/clock.h"
#include "engine/time/easing.h"
#include "engine/time/random.h"
#include "engine/time/timer.h"
#include "engine/time/tween.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

class TimeTest : public EngineTest {};

TEST(Easing, KnownPoints) {
  // The quadratic rows follow from squares: QuadOut at 0.5 is 1 - 0.5² = 0.75, QuadInOut at 0.25
  // is 2 × 0.25² = 0.125, and at 0.75 it mirrors that to 0.875. At 0.075 the elastic sine is zero,
  // so the curve crosses exactly 1.
  struct Case {
    Ease e;
    double t, want;
  } cases[] = {
      {Ease::Linear, 0.25, 0.25},       {Ease::QuadOut, 0.5, 0.75},
      {Ease::QuadInOut, 0.25, 0.125},   {Ease::QuadInOut, 0.5, 0.5},
      {Ease::QuadInOut, 0.75, 0.875},   {Ease::StrongOut, 0.5, 1 - std::pow(0.5, 5)},
      {Ease::ElasticOut, 0.075, 1 + std::pow(2.0, -0.75) * std::sin(0.0)},
      // Penner's elastic out overshoots: at t = 0.15 it is 1 + 2^-1.5.
      {Ease::ElasticOut, 0.15, 1 + std::pow(2.0, -1.5)},
  };
  for (auto& c : cases) EXPECT_NEAR(ease(c.e, c.t), c.want, 1e-9) << static_cast<int>(c.e) << " at " << c.t;
  for (Ease e : {Ease::Linear, Ease::QuadOut, Ease::QuadInOut, Ease::StrongOut, Ease::ElasticOut}) {
    EXPECT_DOUBLE_EQ(ease(e, 0), 0);
    EXPECT_DOUBLE_EQ(ease(e, 1), 1);
  }
  EXPECT_EQ(easeByName("elasticOut"), Ease::ElasticOut);
  EXPECT_EQ(easeByName("bogus"), Ease::Linear);
}

TEST(RandomSource, SameSeedSameDrawsInUnitInterval) {
  // Drawing from the two in turn also shows that they share no state, since a shared one would
  // give them different numbers.
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    double x = a.next();
    EXPECT_EQ(x, b.next());
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
  }
}

TEST_F(TimeTest, TweenReachesItsEndExactlyAndFinishesOnce) {
  auto n = std::make_shared<Container>();
  auto t = Tween::create(n, "x", Ease::QuadOut, 0, 100, 0.5);  // 15 frames
  int finished = 0;
  Connection c = t->on(kMotionFinish, [&] { ++finished; });
  EXPECT_DOUBLE_EQ(n->x, 0);
  // At 14 of 15 frames the value is 100 × (1 - (1/15)²), about 99.6: close, but not yet the end.
  steps(14);
  EXPECT_LT(n->x, 100);
  EXPECT_EQ(finished, 0);
  steps(1);
  EXPECT_DOUBLE_EQ(n->x, 100);
  EXPECT_EQ(finished, 1);
  steps(5);
  EXPECT_EQ(finished, 1);
  // The finished tween has left the active list even though t still holds it.
  EXPECT_EQ(Tween::activeCount(), 0u);
}

TEST_F(TimeTest, YoyoRunsTheTweenBack) {
  auto n = std::make_shared<Container>();
  auto t = Tween::create(n, "rotation", Ease::QuadInOut, -4, 4, 0.2);
  int ends = 0;
  // The first two ends turn the tween round and the third lets it rest. Each leg takes exactly 6
  // steps, so turning round inside the listener costs no extra frame.
  Connection c = t->on(kMotionFinish, [&] {
    if (++ends < 3) t->yoyo();
  });
  steps(6);
  EXPECT_DOUBLE_EQ(n->rotation, 4);
  steps(6);
  EXPECT_DOUBLE_EQ(n->rotation, -4);
  steps(6);
  EXPECT_DOUBLE_EQ(n->rotation, 4);
  EXPECT_EQ(ends, 3);
}

TEST_F(TimeTest, TweenWhoseTargetIsDestroyedEndsSilently) {
  auto n = std::make_shared<Container>();
  auto t = Tween::create(n, "alpha", Ease::Linear, 1, 0, 1.0);
  int finished = 0;
  Connection c = t->on(kMotionFinish, [&] { ++finished; });
  steps(3);
  n.reset();  // the only owner: gone mid-flight
  // With the 3 steps before, this passes the 30 frames of the tween, so a finish still to come
  // would have shown.
  steps(40);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(t->playing());
}

TEST_F(TimeTest, ListenerWhoseOwnerIsDestroyedIsNotCalled) {
  struct Owner {
    int* calls;
    Connections conns;
  };
  auto n = std::make_shared<Container>();
  auto t = Tween::create(n, "y", Ease::Linear, 0, 10, 0.1);
  int calls = 0;
  auto owner = std::make_unique<Owner>(Owner{&calls, {}});
  owner->conns += t->on(kMotionFinish, [o = owner.get()] { ++*o->calls; });
  // Destroying the owner destroys its connections, which removes the listener before its raw
  // pointer can be used. The tween itself runs on to 10.
  owner.reset();
  steps(10);
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(n->y, 10);
}

TEST_F(TimeTest, FrameStepsRunOneAFrameAfterTheirWaitAndStopWithTheirConnection) {
  std::vector<std::pair<int, int>> ran;  // (frame, step)
  int frame = 0;
  Connection counter = onEnterFrame([&] { ++frame; });
  // Two frames of waiting put step 0 in frame 3. The counter was connected first, so frame already
  // holds the current number when a step runs.
  Connection c = onFrames(2, 3, [&](int i) { ran.push_back({frame, i}); });
  steps(8);
  EXPECT_EQ(ran, (std::vector<std::pair<int, int>>{{3, 0}, {4, 1}, {5, 2}}));
  ran.clear();
  Connection d = onFrames(0, 5, [&](int i) { ran.push_back({frame, i}); });
  steps(2);
  d.disconnect();
  steps(5);
  EXPECT_EQ(ran.size(), 2u) << "dropped, it runs no more";
}

TEST_F(TimeTest, OneShotTimerFiresOnceOnTheFrameItIsDue) {
  auto t = Timer::create(0.01, 1);  // shorter than a frame
  int ticks = 0, completes = 0;
  Connection a = t->on(kTimer, [&] { ++ticks; });
  Connection b = t->on(kTimerComplete, [&] { ++completes; });
  t->start();
  steps(1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(completes, 1);
  steps(5);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(t->running());
}

TEST_F(TimeTest, RepeatingTimerKeepsItsPeriodAndStops) {
  auto t = Timer::create(0.1, 0);  // every 3 frames
  std::vector<uint64_t> frames;
  Connection a = t->on(kTimer, [&] {
    // The namespace is spelled out because the C library has a clock() too.
    frames.push_back(engine::clock().frame());
    if (frames.size() == 3) t->stop();
  });
  t->start();
  steps(20);
  EXPECT_EQ(frames, (std::vector<uint64_t>{3, 6, 9}));
}

TEST_F(TimeTest, TimerDroppedByItsOwnerNeverFires) {
  int ticks = 0;
  {
    auto t = Timer::create(0.1, 1);
    Connection a = t->on(kTimer, [&] { ++ticks; });
    t->start();
  }
  steps(10);
  EXPECT_EQ(ticks, 0);
}

TEST_F(TimeTest, TimerListenerThatDestroysTheTimer) {
  auto t = Timer::create(0.0, 0);
  int ticks = 0;
  Connection a = t->on(kTimer, [&] {
    ++ticks;
    // With no period and no limit on repeats, the timer would tick again in the later steps if it
    // lived on.
    t.reset();  // the timer's last owner lets go inside its own tick
  });
  std::weak_ptr<Timer> w = t;
  t->start();
  steps(3);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(w.expired());
}
