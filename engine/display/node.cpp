/*
 * Works out where a node stands and whether it shows by walking parent_ up to the root: matrices
 * and alphas multiply, and one hidden ancestor hides the node. Width and height are not stored but
 * derived from contentBounds through the local matrix, so setting them changes a scale. A mask is
 * held weakly and counts the nodes that use it, which is what isMask reads.
 */
#include "engine/display/node.h"

#include "engine/display/container.h"
#include "engine/display/stage.h"

namespace engine {

Node::~Node() {
  // Without this the mask would stay counted as one, and so undrawn, after its last user is gone.
  if (auto m = mask_.lock()) --m->maskedBy_;
}

const Node* Node::root() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

bool Node::onStage() const { return root() == &stage(); }

EventDispatcher* Node::bubbleParent() const { return parent_; }

std::optional<Rect> Node::boundsIn(const Node* space) const {
  auto content = contentBounds();
  if (!content) return std::nullopt;
  Matrix toSpace = globalMatrix();
  if (space) toSpace = space->globalMatrix().inverted() * toSpace;
  return toSpace.mapRect(*content);
}

double Node::width() const {
  auto c = contentBounds();
  return c ? localMatrix().mapRect(*c).width : 0;
}

double Node::height() const {
  auto c = contentBounds();
  return c ? localMatrix().mapRect(*c).height : 0;
}

void Node::setWidth(double w) {
  auto c = contentBounds();
  if (!c || c->width <= 0) return;
  // Scale so that the bounds in the parent get the asked width.
  Matrix unscaled = Matrix::fromTransform(0, 0, 1, scaleY, rotation);
  // base leaves out the present scaleX, so repeated calls do not compound: unrotated content 50
  // wide asked for 100 gets scaleX 2, whatever it was before.
  double base = unscaled.mapRect(*c).width;
  if (base > 0) scaleX = w / base;
}

void Node::setHeight(double h) {
  auto c = contentBounds();
  if (!c || c->height <= 0) return;
  Matrix unscaled = Matrix::fromTransform(0, 0, scaleX, 1, rotation);
  double base = unscaled.mapRect(*c).height;
  if (base > 0) scaleY = h / base;
}

Matrix Node::globalMatrix() const {
  Matrix m = localMatrix();
  // Parents multiply on the left, because a point passes through the node's own matrix first and
  // the root's last.
  for (const Node* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

double Node::worldAlpha() const {
  double a = alpha;
  for (const Node* p = parent_; p; p = p->parent_) a *= p->alpha;
  return a;
}

bool Node::reallyVisible() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible) return false;
  return true;
}

void Node::setMask(const std::shared_ptr<Node>& m) {
  // Setting the same mask again lowers and raises its count, leaving it unchanged.
  if (auto old = mask_.lock()) --old->maskedBy_;
  mask_ = m;
  if (m) ++m->maskedBy_;
}

bool Node::hitTestPoint(Point global) const {
  for (const Node* n = this; n; n = n->parent_) {
    // Masks of ancestors clip too, and a mask without bounds lets nothing be hit.
    if (auto m = n->mask_.lock()) {
      auto mb = m->boundsIn(nullptr);
      if (!mb || !mb->contains(global)) return false;
    }
  }
  auto c = contentBounds();
  if (!c) return false;
  return c->contains(globalToLocal(global));
}

}  // namespace engine
