#include "engine/render/drawn_soon.h"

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

std::vector<std::shared_ptr<const Node>> takeDrawnSoon() { return std::exchange(queue(), {}); }

void clearDrawnSoon() { queue().clear(); }

}  // namespace engine
