#pragma once
// How the kit's pop-ups come and go: opacity and both scales tweened
// together from where they are, quadratic ease-out.

#include <vector>

#include "engine/time/tween.h"

namespace sumaventura {

// The three tweens, opacity first; the caller stops them before fading again.
std::vector<engine::TweenPtr> fadePop(const engine::NodePtr& pop, double alpha, double scale, double seconds);

}  // namespace sumaventura
