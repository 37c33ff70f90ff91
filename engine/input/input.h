#pragma once
// Pointer and keyboard input in terms of the display tree: presses, taps,
// drags within bounds, keyboard focus and the back key. The application
// feeds raw events in (already in logical stage coordinates); nothing here
// knows where they came from.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/geometry.h"
#include "engine/display/node.h"
#include "engine/event/event.h"

namespace engine {

inline const std::string kMouseDown = "mouseDown", kMouseUp = "mouseUp", kClick = "click",
                         kMouseMove = "mouseMove", kKeyDown = "keyDown";

// Key codes the game sees: 8 Backspace, 13 Enter, 32 space, 48–57 digits,
// 65–90 the letters A–Z, 96–105 keypad digits, and Ñ as its code point. The
// back key (Escape on a desktop, the system back key on a phone) has a code
// of its own, outside every printable range.
inline constexpr int kKeyBackspace = 8, kKeyEnter = 13, kKeySpace = 32, kKeyEnye = 0xD1, kKeyBack = 0x01000016;

// Engine time without a pointer event or a key after which decoration comes
// to rest, so that a screen nobody plays with stops drawing.
inline constexpr double kQuietSeconds = 10;

class Input {
 public:
  // Pointer events in logical stage coordinates (1366 × 768); pointerId 0
  // is the mouse, touches have their own ids.
  void pointerDown(double x, double y, int pointerId = 0);
  void pointerMove(double x, double y, int pointerId = 0);
  void pointerUp(double x, double y, int pointerId = 0);
  void keyDown(int keyCode);

  // Whether kQuietSeconds of engine time went by since the last pointer
  // event or key (or since the clock started).
  bool quiet() const;

  // Topmost node on the stage under a stage point that the pointer can hit,
  // or nullptr.
  NodePtr hitTest(double x, double y) const;

  // The node follows the pointer that is being handled (or was last),
  // keeping its offset from it, or with its origin on the pointer when
  // lockCenter; its position is clamped to bounds (in its parent's space).
  void startDrag(const NodePtr& node, bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
  void stopDrag();
  NodePtr dragged() const;

  // Keyboard focus, held weakly: a destroyed node, or one off the stage,
  // has no focus.
  void setFocus(const NodePtr& node);
  NodePtr focus() const;

  // On (the default): only the first finger down counts until it is lifted.
  // Off: every finger is a pointer of its own.
  void setSingleTouch(bool on);
  bool singleTouch() const { return singleTouch_; }

  // Global key listeners hear every key first (kKeyDown, Event::keyCode
  // set); stopImmediatePropagation keeps it from the focus node,
  // preventDefault cancels the back key's default action.
  EventDispatcher& keys() { return *keys_; }
  // The back key's default action (the application's quit), run when no
  // listener prevented it.
  void setBackDefault(std::function<void()> fn) { backDefault_ = std::move(fn); }

  // Forgets focus, drag, pressed pointers, key listeners and the back
  // default, and turns single touch back on: a fresh world sets them again.
  void reset();

 private:
  struct Drag {
    std::weak_ptr<Node> node;
    int pointerId = 0;
    Point offset;
    std::optional<Rect> bounds;
  };

  // Whether single touch should drop this pointer's events now.
  bool ignored(int pointerId) const;
  void track(double x, double y, int pointerId);
  void followDrag();
  void dispatchPointer(const NodePtr& target, const std::string& type);

  // Someone is there: notes the frame of this event.
  void heard();

  uint64_t heardAt_ = 0;  // the clock's frame of the last event
  // The pointer whose event runs now (or ran last), and where it is.
  int pointerId_ = 0;
  Point point_;
  // Pointers held down, each with the node it pressed.
  std::map<int, std::weak_ptr<Node>> pressed_;
  std::optional<Drag> drag_;
  std::weak_ptr<Node> focus_;
  bool singleTouch_ = true;
  // Shared so that a reset during a key listener leaves the dispatcher
  // alive until its dispatch returns.
  std::shared_ptr<EventDispatcher> keys_ = std::make_shared<EventDispatcher>();
  std::function<void()> backDefault_;
};

Input& input();

}  // namespace engine
