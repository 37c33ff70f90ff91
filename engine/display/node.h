#pragma once
// The base of the display tree: a named node with a transform, opacity,
// visibility, filters and an optional rectangular mask.

#include <memory>
#include <optional>
#include <string>

#include "engine/display/filters.h"
#include "engine/display/geometry.h"
#include "engine/event/event.h"

namespace engine {

class Container;

class Node : public EventDispatcher, public std::enable_shared_from_this<Node> {
 public:
  Node() = default;
  ~Node() override;

  std::string name;
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;  // degrees, clockwise on screen
  double alpha = 1;
  bool visible = true;
  // Whether the pointer can hit this node (and, for containers, whether
  // their children are hit one by one or the container stands for them).
  bool mouseEnabled = true;
  bool mouseChildren = true;
  // Decoration (with all it holds): when only decoration changed, the
  // screen may show the change a frame or two later.
  bool ambient = false;

  FilterList filters;

  Container* parent() const { return parent_; }
  // The topmost ancestor (the stage when the node is on it).
  const Node* root() const;
  bool onStage() const;

  // Content bounds in the node's own space; nothing when it draws nothing.
  virtual std::optional<Rect> contentBounds() const { return std::nullopt; }
  // Bounds in the space of another node (nullptr: global space).
  std::optional<Rect> boundsIn(const Node* space) const;
  Rect getBounds(const Node* space) const { return boundsIn(space).value_or(Rect{x, y, 0, 0}); }

  // Width and height are the bounds in the parent's space; setting them
  // scales the node.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);

  Matrix localMatrix() const { return Matrix::fromTransform(x, y, scaleX, scaleY, rotation); }
  Matrix globalMatrix() const;
  Point localToGlobal(Point p) const { return globalMatrix().apply(p); }
  Point globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }
  // Alpha times every ancestor's alpha.
  double worldAlpha() const;
  // Visible and every ancestor visible.
  bool reallyVisible() const;

  // A rectangular mask: only what lies inside the mask node's global bounds
  // is drawn or hit. The mask node itself is not drawn.
  void setMask(const std::shared_ptr<Node>& mask);
  std::shared_ptr<Node> mask() const { return mask_.lock(); }
  bool isMask() const { return maskedBy_ > 0; }

  // Whether a global point lies on this node's drawn content (through
  // masks, ignoring visibility).
  bool hitTestPoint(Point global) const;

  std::shared_ptr<Node> self() { return shared_from_this(); }

 protected:
  EventDispatcher* bubbleParent() const override;
  std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }

 private:
  friend class Container;
  Container* parent_ = nullptr;
  std::weak_ptr<Node> mask_;
  int maskedBy_ = 0;
};

using NodePtr = std::shared_ptr<Node>;

// Rounds halves up, as the game's draws and placements do.
inline double roundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace engine
