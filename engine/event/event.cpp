/*
 * Stores named listeners in shared slots and runs the matching ones when an event is dispatched.
 * The dispatcher owns the slots and a connection only observes one, so either may go first.
 * Removing a listener just clears its slot's alive flag; dead slots are erased when no delivery is
 * running on that dispatcher. A bubbling event goes through the dispatcher and then its parents,
 * and the stop flags are read between steps.
 */
#include "engine/event/event.h"

#include <algorithm>

namespace engine {

void Connection::disconnect() {
  if (auto s = slot_.lock()) s->alive = false;
  slot_.reset();
}

bool Connection::connected() const {
  auto s = slot_.lock();
  return s && s->alive;
}

EventDispatcher::~EventDispatcher() {
  // A snapshot can hold a slot longer than this vector does, so the flag marks the end, not the
  // release.
  for (auto& s : slots_) s->alive = false;
}

Connection EventDispatcher::addEventListener(const std::string& type, Listener fn) {
  auto slot = std::make_shared<detail::Slot>();
  slot->type = type;
  slot->fn = std::move(fn);
  if (!dispatching_) compact();
  slots_.push_back(slot);
  return Connection(slot);
}

Connection EventDispatcher::on(const std::string& type, std::function<void()> fn) {
  return addEventListener(type, [fn = std::move(fn)](Event&) { fn(); });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [&](const auto& s) { return s->alive && s->type == type; });
}

void EventDispatcher::compact() {
  std::erase_if(slots_, [](const auto& s) { return !s->alive; });
}

void EventDispatcher::deliver(Event& event) {
  // A snapshot: listeners added now wait for the next dispatch, listeners
  // removed now are skipped, and the slots stay alive while they run.
  std::vector<std::shared_ptr<detail::Slot>> snapshot;
  for (auto& s : slots_)
    if (s->alive && s->type == event.type) snapshot.push_back(s);
  if (snapshot.empty()) return;
  ++dispatching_;
  event.currentTarget = this;
  for (auto& s : snapshot) {
    if (!s->alive) continue;
    s->fn(event);
    if (event.immediateStopped) break;
  }
  --dispatching_;
  // After a nested dispatch the count is still above zero, so only the outermost delivery erases.
  if (!dispatching_) compact();
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event.target = this;
  if (!event.bubbles) {
    auto guard = keepAlive();
    deliver(event);
    return !event.defaultPrevented;
  }
  // Collected for the whole chain before any listener runs, as a listener may release a parent
  // still to be visited.
  std::vector<std::shared_ptr<const void>> guards;
  std::vector<EventDispatcher*> chain;
  for (EventDispatcher* d = this; d; d = d->bubbleParent()) {
    guards.push_back(d->keepAlive());
    chain.push_back(d);
  }
  for (auto* d : chain) {
    d->deliver(event);
    if (event.propagationStopped) break;
  }
  return !event.defaultPrevented;
}

bool EventDispatcher::dispatchEvent(const std::string& type, bool bubbles) {
  Event e;
  e.type = type;
  e.bubbles = bubbles;
  return dispatchEvent(e);
}

}  // namespace engine
