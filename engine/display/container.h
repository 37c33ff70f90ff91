#pragma once
// A node that owns an ordered list of children: index 0 is drawn first
// (at the bottom).

#include <functional>
#include <string>
#include <vector>

#include "engine/display/node.h"

namespace engine {

class Container : public Node {
 public:
  Container() = default;
  ~Container() override;

  // Adding a node that has a parent moves it. Returns the node.
  NodePtr addChild(NodePtr child);
  NodePtr addChildAt(NodePtr child, int index);
  // Removal detaches at once; the node itself is released only at the end of
  // the current frame step, so code running inside it may finish safely.
  NodePtr removeChild(const Node* child);
  NodePtr removeChildAt(int index);
  void removeChildren();

  int numChildren() const { return static_cast<int>(children_.size()); }
  NodePtr getChildAt(int index) const;
  NodePtr getChildByName(const std::string& name) const;
  template <class T>
  std::shared_ptr<T> getChild(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }
  int getChildIndex(const Node* child) const;
  void setChildIndex(const Node* child, int index);
  void swapChildren(const Node* a, const Node* b);
  void swapChildrenAt(int a, int b);
  // Every descendant in drawing order: a child before what it holds, bottom
  // first. fn only looks: it must not add or remove nodes.
  void forEachDescendant(const std::function<void(const NodePtr&)>& fn) const;
  // The first descendant of that name in that order; nullptr if none.
  NodePtr findDescendant(const std::string& name) const;
  // Whether node is this container or one of its descendants.
  bool contains(const Node* node) const;
  const std::vector<NodePtr>& children() const { return children_; }

  std::optional<Rect> contentBounds() const override;

 protected:
  // Called after a child joined or left; clips use it to forget timeline
  // children that code removed.
  virtual void childRemoved(const Node* child) {}

 private:
  std::vector<NodePtr> children_;
};

using ContainerPtr = std::shared_ptr<Container>;

// Nodes removed during a frame step wait here until the step ends.
void deferRelease(NodePtr node);
void releaseDeferred();

}  // namespace engine
