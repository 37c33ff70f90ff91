#pragma once
// Parts of a clip found by instance name wherever the art nests them.

#include <string>

#include "engine/display/container.h"

namespace sumaventura {

// The first node of that name inside the container, at any depth (each
// child before the children it holds, bottom first); nullptr if none.
inline engine::NodePtr findInside(const engine::Container& c, const std::string& name) {
  for (auto& child : c.children()) {
    if (child->name == name) return child;
    if (auto* inner = dynamic_cast<engine::Container*>(child.get()))
      if (auto found = findInside(*inner, name)) return found;
  }
  return nullptr;
}

}  // namespace sumaventura
