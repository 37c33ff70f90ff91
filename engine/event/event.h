#pragma once
// Plain named events, listener connections that end with their owner, and
// dispatch that tolerates any change made by a listener.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class EventDispatcher;

struct Event {
  std::string type;
  bool bubbles = false;
  EventDispatcher* target = nullptr;         // where the event was dispatched
  EventDispatcher* currentTarget = nullptr;  // whose listener is running now
  // Input events only.
  int keyCode = 0;
  double stageX = 0, stageY = 0;

  void stopPropagation() { propagationStopped = true; }
  void stopImmediatePropagation() { propagationStopped = immediateStopped = true; }
  void preventDefault() { defaultPrevented = true; }
  bool isDefaultPrevented() const { return defaultPrevented; }

  bool propagationStopped = false;
  bool immediateStopped = false;
  bool defaultPrevented = false;
};

using Listener = std::function<void(Event&)>;

namespace detail {
struct Slot {
  std::string type;
  Listener fn;
  bool alive = true;
};
}  // namespace detail

// Owns one listener registration; destroying or disconnecting it removes the
// listener. Keep it in the object whose code the listener runs.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::Slot> slot) : slot_(std::move(slot)) {}
  Connection(Connection&& other) noexcept = default;
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      slot_ = std::move(other.slot_);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  void disconnect();
  bool connected() const;

 private:
  std::weak_ptr<detail::Slot> slot_;
};

// A bag of connections that all end together.
class Connections {
 public:
  Connections& operator+=(Connection c) {
    items_.push_back(std::move(c));
    return *this;
  }
  void clear() { items_.clear(); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<Connection> items_;
};

class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  [[nodiscard]] Connection addEventListener(const std::string& type, Listener fn);
  // Convenience for listeners that do not need the event.
  [[nodiscard]] Connection on(const std::string& type, std::function<void()> fn);
  bool hasEventListener(const std::string& type) const;

  // Dispatches to this object's listeners and, when the event bubbles, to its
  // parents' (the chain is fixed before the first listener runs). Returns
  // false when a listener prevented the default action.
  bool dispatchEvent(Event& event);
  bool dispatchEvent(const std::string& type, bool bubbles = false);

 protected:
  // The next object of the bubbling chain; display nodes return their parent.
  virtual EventDispatcher* bubbleParent() const { return nullptr; }
  // Keeps this object alive while its listeners run (display nodes return a
  // shared pointer to themselves).
  virtual std::shared_ptr<const void> keepAlive() const { return {}; }

 private:
  void deliver(Event& event);
  void compact();

  std::vector<std::shared_ptr<detail::Slot>> slots_;
  int dispatching_ = 0;
};

}  // namespace engine
