/*
 * Runs timers and per-frame callbacks off the frame clock. start() puts a timer on a shared list
 * of weak references, and updateAll() ticks the due ones and then sweeps out those that stopped or
 * died. Advance the clock before updateAll(), which compares due times with the current time.
 */
#include "engine/time/timer.h"

#include <algorithm>
#include <vector>

#include "engine/time/clock.h"

namespace engine {

namespace {
std::vector<std::weak_ptr<Timer>>& runningTimers() {
  static std::vector<std::weak_ptr<Timer>> timers;
  return timers;
}
}  // namespace

std::shared_ptr<Timer> Timer::create(double delaySeconds, int repeatCount) {
  return std::shared_ptr<Timer>(new Timer(delaySeconds, repeatCount));
}

void Timer::start() {
  if (running_) return;
  // A timer that used up its repeats counts afresh; one stopped midway goes on from its count.
  if (repeat_ > 0 && count_ >= repeat_) count_ = 0;
  running_ = true;
  due_ = clock().seconds() + delay_;
  auto& list = runningTimers();
  auto me = weak_from_this();
  // A timer stopped and restarted before the next sweep is still listed. Comparing ownership finds
  // it without locking the entries.
  bool listed = std::any_of(list.begin(), list.end(), [&](auto& w) { return !w.owner_before(me) && !me.owner_before(w); });
  if (!listed) list.push_back(me);
}

void Timer::stop() { running_ = false; }

void Timer::reset() {
  running_ = false;
  count_ = 0;
}

// The next due time builds on the last one, not on the current time, so rounding to frames does
// not add up: a delay of 0.05 s started at frame 0 ticks at frames 2, 3 and 5.
void Timer::tick() {
  ++count_;
  // At most one tick a frame: a delay shorter than a frame ticks every frame.
  due_ = std::max(due_ + delay_, clock().seconds() + 1e-9);
  bool done = repeat_ > 0 && count_ >= repeat_;
  // Cleared before the events go out, so a listener can start the timer again.
  if (done) running_ = false;
  dispatchEvent(kTimer);
  if (done) dispatchEvent(kTimerComplete);
}

void Timer::updateAll() {
  double now = clock().seconds() + 1e-9;
  // Listeners may start timers, which grows the list, so the pass walks a copy.
  auto snapshot = runningTimers();
  for (auto& w : snapshot) {
    auto t = w.lock();
    if (t && t->running_ && t->due_ <= now) t->tick();
  }
  std::erase_if(runningTimers(), [](const std::weak_ptr<Timer>& w) {
    auto t = w.lock();
    return !t || !t->running_;
  });
}

void Timer::clearAll() { runningTimers().clear(); }

EventDispatcher& frameSignal() {
  static EventDispatcher signal;
  return signal;
}

Connection onEnterFrame(std::function<void()> fn) { return frameSignal().on(kEnterFrame, std::move(fn)); }

Connection onFrames(int first, int count, std::function<void(int)> step) {
  // The counter lives in the callback. With first 2 and count 3, calls 0 and 1 do nothing, calls 2
  // to 4 run step(0) to step(2), and later calls do nothing.
  return onEnterFrame([first, count, step = std::move(step), frame = 0]() mutable {
    const int i = frame++ - first;
    if (i >= 0 && i < count) step(i);
  });
}

}  // namespace engine
