/*
 * Keeps the child list and each child's parent_ pointer in step, so that a node sits in one
 * container at a time. Adding goes through addChildAt, which first detaches the node from its
 * former parent; removal goes through removeChildAt, which also parks a reference in a shared
 * graveyard. That reference keeps the removed node alive until releaseDeferred runs, so a node may
 * be removed by code running inside it.
 */
#include "engine/display/container.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<NodePtr>& graveyard() {
  static std::vector<NodePtr> nodes;
  return nodes;
}
}  // namespace

void deferRelease(NodePtr node) {
  if (node) graveyard().push_back(std::move(node));
}

void releaseDeferred() {
  // Releasing may run destructors that remove (and so defer) more nodes.
  while (!graveyard().empty()) {
    // Taking the batch out first lets destructors push into the graveyard while the batch is
    // destroyed; the loop then picks up what they added.
    auto batch = std::move(graveyard());
    graveyard().clear();
    batch.clear();
  }
}

Container::~Container() {
  // Children held elsewhere can outlive the container, and their raw parent_ would then dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

NodePtr Container::addChild(NodePtr child) { return addChildAt(std::move(child), numChildren()); }

NodePtr Container::addChildAt(NodePtr child, int index) {
  if (!child || child.get() == this) return child;
  // Refuses an ancestor of this container: it would close a loop, and walks up the parents would
  // never end.
  if (auto* c = dynamic_cast<Container*>(child.get()); c && c->contains(this)) return child;
  if (child->parent_ == this) {
    // A move within the same parent skips removal, so childRemoved is not called and nothing is
    // deferred.
    setChildIndex(child.get(), std::min(index, numChildren() - 1));
    return child;
  }
  if (child->parent_) child->parent_->removeChild(child.get());
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  return child;
}

NodePtr Container::removeChild(const Node* child) {
  int i = getChildIndex(child);
  return i < 0 ? nullptr : removeChildAt(i);
}

NodePtr Container::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  NodePtr child = children_[index];
  children_.erase(children_.begin() + index);
  child->parent_ = nullptr;
  // The hook runs when the child is already out of the list and has no parent, while the local
  // pointer still keeps it alive.
  childRemoved(child.get());
  deferRelease(child);
  return child;
}

void Container::removeChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
}

NodePtr Container::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

NodePtr Container::getChildByName(const std::string& n) const {
  for (auto& c : children_)
    if (c->name == n) return c;
  return nullptr;
}

int Container::getChildIndex(const Node* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

void Container::setChildIndex(const Node* child, int index) {
  int from = getChildIndex(child);
  if (from < 0) return;
  // index is the final position, as it applies after the erase: moving A in [A, B, C] to 2 gives
  // [B, C, A].
  index = std::clamp(index, 0, numChildren() - 1);
  NodePtr keep = children_[from];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, keep);
}

void Container::swapChildren(const Node* a, const Node* b) {
  swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void Container::swapChildrenAt(int a, int b) {
  // Also covers swapChildren with a node that is not a child, whose index arrives as -1.
  if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) return;
  std::swap(children_[a], children_[b]);
}

void Container::forEachDescendant(const std::function<void(const NodePtr&)>& fn) const {
  for (auto& c : children_) {
    fn(c);
    if (auto* inner = dynamic_cast<const Container*>(c.get())) inner->forEachDescendant(fn);
  }
}

NodePtr Container::findDescendant(const std::string& n) const {
  for (auto& c : children_) {
    if (c->name == n) return c;
    if (auto* inner = dynamic_cast<const Container*>(c.get()))
      if (auto found = inner->findDescendant(n)) return found;
  }
  return nullptr;
}

bool Container::contains(const Node* node) const {
  for (const Node* n = node; n; n = n->parent()) {
    if (n == this) return true;
  }
  return false;
}

std::optional<Rect> Container::contentBounds() const {
  std::optional<Rect> out;
  for (auto& c : children_) {
    // A mask node is not drawn, so it must not widen the bounds.
    if (c->isMask()) continue;
    auto cb = c->contentBounds();
    if (!cb) continue;
    Rect r = c->localMatrix().mapRect(*cb);
    out = out ? out->united(r) : r;
  }
  return out;
}

}  // namespace engine
