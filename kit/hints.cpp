#include "kit/hints.h"

#include "engine/display/container.h"

namespace sumaventura {

Hints* Hints::of(engine::Node& node) {
  // Parents clear their children's back pointers when they go, so the
  // chain never leads to a destroyed provider.
  for (engine::Node* n = &node; n; n = n->parent())
    if (auto* hints = dynamic_cast<Hints*>(n)) return hints->offersHints() ? hints : nullptr;
  return nullptr;
}

}  // namespace sumaventura
