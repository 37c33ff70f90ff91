#pragma once
// Easing equations on normalised time: t in [0, 1] gives the eased
// progress (0 at the start, 1 at the end; elastic overshoots between).

#include <string_view>

namespace engine {

enum class Ease { Linear, QuadOut, QuadInOut, StrongOut, ElasticOut };

double ease(Ease e, double t);
// By name, as clip descriptions spell them: "linear", "quadOut",
// "quadInOut", "strongOut", "elasticOut". Unknown names give Linear.
Ease easeByName(std::string_view name);

}  // namespace engine
