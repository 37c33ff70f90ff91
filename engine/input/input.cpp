#include "engine/input/input.h"

#include <algorithm>

#include "engine/display/container.h"
#include "engine/display/stage.h"
#include "engine/time/clock.h"

namespace engine {

namespace {

// Whether the point lies on anything drawn in the node's subtree, whatever
// the mouse flags below it say: a container that stands for its children
// is hit through any of them.
bool touches(const Node& node, Point p) {
  if (!node.visible || node.isMask()) return false;
  if (auto* c = dynamic_cast<const Container*>(&node))
    return std::any_of(c->children().begin(), c->children().end(),
                       [&](const NodePtr& child) { return touches(*child, p); });
  return node.hitTestPoint(p);
}

NodePtr pick(const NodePtr& node, Point p);

// Front to back: the last child is drawn on top.
NodePtr pickChildren(const Container& c, Point p) {
  const auto& kids = c.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto hit = pick(*it, p)) return hit;
  return nullptr;
}

NodePtr pick(const NodePtr& node, Point p) {
  if (!node->visible || node->isMask()) return nullptr;
  auto* c = dynamic_cast<const Container*>(node.get());
  if (!c) return node->mouseEnabled && node->hitTestPoint(p) ? node : nullptr;
  if (!c->mouseChildren) return c->mouseEnabled && touches(*c, p) ? node : nullptr;
  return pickChildren(*c, p);
}

Point inParentSpace(const Node& node, Point global) {
  return node.parent() ? node.parent()->globalToLocal(global) : global;
}

}  // namespace

NodePtr Input::hitTest(double x, double y) const { return pickChildren(stage(), {x, y}); }

bool Input::ignored(int pointerId) const {
  return singleTouch_ && !pressed_.empty() && !pressed_.contains(pointerId);
}

void Input::track(double x, double y, int pointerId) {
  pointerId_ = pointerId;
  point_ = {x, y};
  if (drag_ && drag_->pointerId == pointerId) followDrag();
}

void Input::dispatchPointer(const NodePtr& target, const std::string& type) {
  Event e;
  e.type = type;
  e.bubbles = true;
  e.stageX = point_.x;
  e.stageY = point_.y;
  target->dispatchEvent(e);
}

void Input::pointerDown(double x, double y, int pointerId) {
  heard();
  if (ignored(pointerId)) return;
  track(x, y, pointerId);
  NodePtr target = hitTest(x, y);
  if (!target) target = stagePtr();
  pressed_[pointerId] = target;
  dispatchPointer(target, kMouseDown);
}

void Input::pointerMove(double x, double y, int pointerId) {
  heard();
  if (ignored(pointerId)) return;
  track(x, y, pointerId);
  dispatchPointer(stagePtr(), kMouseMove);
}

void Input::pointerUp(double x, double y, int pointerId) {
  heard();
  // A release whose press was dropped (a second finger under single touch)
  // or never seen has nothing to finish.
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  std::weak_ptr<Node> pressed = it->second;
  pressed_.erase(it);
  track(x, y, pointerId);
  NodePtr target = hitTest(x, y);
  if (!target) target = stagePtr();
  dispatchPointer(target, kMouseUp);
  // The mouseUp listeners may have taken the node away.
  if (target == pressed.lock() && target->onStage()) dispatchPointer(target, kClick);
}

void Input::startDrag(const NodePtr& node, bool lockCenter, std::optional<Rect> bounds) {
  if (!node) return stopDrag();
  Point p = inParentSpace(*node, point_);
  Point offset = lockCenter ? Point{} : Point{node->x - p.x, node->y - p.y};
  drag_ = Drag{node, pointerId_, offset, bounds};
  followDrag();
}

void Input::followDrag() {
  auto node = drag_->node.lock();
  if (!node) return stopDrag();
  Point p = inParentSpace(*node, point_);
  double x = p.x + drag_->offset.x, y = p.y + drag_->offset.y;
  if (const auto& b = drag_->bounds) {
    // A rectangle of negative size still means the span between its edges.
    x = std::clamp(x, std::min(b->left(), b->right()), std::max(b->left(), b->right()));
    y = std::clamp(y, std::min(b->top(), b->bottom()), std::max(b->top(), b->bottom()));
  }
  node->x = x;
  node->y = y;
}

void Input::stopDrag() { drag_.reset(); }

NodePtr Input::dragged() const { return drag_ ? drag_->node.lock() : nullptr; }

void Input::setFocus(const NodePtr& node) { focus_ = node; }

NodePtr Input::focus() const {
  auto node = focus_.lock();
  return node && node->onStage() ? node : nullptr;
}

void Input::setSingleTouch(bool on) { singleTouch_ = on; }

void Input::keyDown(int keyCode) {
  heard();
  auto keys = keys_;  // outlives a reset made by one of its listeners
  Event e;
  e.type = kKeyDown;
  e.keyCode = keyCode;
  keys->dispatchEvent(e);
  if (!e.propagationStopped) {
    if (auto node = focus()) {
      e.bubbles = true;
      node->dispatchEvent(e);
    }
  }
  if (keyCode == kKeyBack && !e.isDefaultPrevented() && backDefault_) {
    auto quit = backDefault_;  // may replace itself while it runs
    quit();
  }
}

void Input::heard() { heardAt_ = clock().frame(); }

bool Input::quiet() const {
  // A clock started again since counts from its start.
  uint64_t now = clock().frame();
  return double(now - std::min(heardAt_, now)) >= kQuietSeconds * kFrameRate;
}

void Input::reset() { *this = Input(); }

Input& input() {
  static Input instance;
  return instance;
}

}  // namespace engine
