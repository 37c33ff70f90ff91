/*
 * Keeps two separate things: a queue of trees waiting to be taken, and a count of rasters in the
 * making. Only the count is guarded by a mutex. Each drawnSoonBegun needs its drawnSoonMade, or
 * finishDrawnSoon waits forever.
 */
#include "engine/render/drawn_soon.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace engine {

namespace {

std::vector<std::shared_ptr<const Node>>& queue() {
  static std::vector<std::shared_ptr<const Node>> q;
  return q;
}

}  // namespace

void drawSoon(std::shared_ptr<const Node> tree) {
  if (tree) queue().push_back(std::move(tree));
}

// Empties the queue as it hands it over, so no tree is given out twice.
std::vector<std::shared_ptr<const Node>> takeDrawnSoon() { return std::exchange(queue(), {}); }

void clearDrawnSoon() { queue().clear(); }

namespace {

struct Making {
  std::mutex mutex;
  std::condition_variable done;
  int count = 0;
};

Making& making() {
  static Making m;
  return m;
}

}  // namespace

void finishDrawnSoon() {
  Making& m = making();
  std::unique_lock lock(m.mutex);
  m.done.wait(lock, [&m] { return m.count == 0; });
}

void drawnSoonBegun() {
  std::lock_guard lock(making().mutex);
  ++making().count;
}

void drawnSoonMade() {
  Making& m = making();
  {
    std::lock_guard lock(m.mutex);
    --m.count;
  }
  // Notifying after the unlock lets a waiter take the mutex at once.
  m.done.notify_all();
}

}  // namespace engine
