#pragma once
// Timers on the frame clock. The owner keeps the timer; a timer nobody holds
// any more ends silently.

#include <memory>
#include <string>

#include "engine/event/event.h"

namespace engine {

inline const std::string kTimer = "timer";
inline const std::string kTimerComplete = "timerComplete";

class Timer : public EventDispatcher, public std::enable_shared_from_this<Timer> {
 public:
  // repeatCount 0 repeats forever.
  static std::shared_ptr<Timer> create(double delaySeconds, int repeatCount = 0);

  void start();
  void stop();
  // Stops and sets the count back to 0.
  void reset();
  bool running() const { return running_; }
  int currentCount() const { return count_; }
  double delay() const { return delay_; }
  int repeatCount() const { return repeat_; }

  // Runs the timers that are due at the clock's current time.
  static void updateAll();
  static void clearAll();

 protected:
  std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }

 private:
  Timer(double delay, int repeat) : delay_(delay), repeat_(repeat) {}
  void tick();

  double delay_;
  int repeat_;
  int count_ = 0;
  bool running_ = false;
  double due_ = 0;
};

using TimerPtr = std::shared_ptr<Timer>;

// Per-frame callbacks: listeners of kEnterFrame on frameSignal() run once a
// frame, after the timelines have advanced.
inline const std::string kEnterFrame = "enterFrame";
EventDispatcher& frameSignal();
[[nodiscard]] Connection onEnterFrame(std::function<void()> fn);
// step(i) on the listener's frame first + i (its first frame is 0), for i
// from 0 to count - 1; nothing after.
[[nodiscard]] Connection onFrames(int first, int count, std::function<void(int)> step);

}  // namespace engine
