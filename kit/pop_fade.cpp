/*
 * Starts each tween from the node's present value, so a fade begun halfway through another goes on
 * from there without a jump.
 */
#include "kit/pop_fade.h"

namespace sumaventura {

std::vector<engine::TweenPtr> fadePop(const engine::NodePtr& pop, double alpha, double scale, double seconds) {
  auto ease = engine::Ease::QuadOut;
  return {engine::Tween::create(pop, "alpha", ease, pop->alpha, alpha, seconds),
          engine::Tween::create(pop, "scaleX", ease, pop->scaleX, scale, seconds),
          engine::Tween::create(pop, "scaleY", ease, pop->scaleY, scale, seconds)};
}

}  // namespace sumaventura
