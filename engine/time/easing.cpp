/*
 * Turns normalised time into eased progress; times at or beyond the ends return exactly 0 or 1
 * before a curve is evaluated.
 */
#include "engine/time/easing.h"

#include <cmath>

namespace engine {

double ease(Ease e, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::QuadOut:
      return -t * (t - 2);
    case Ease::QuadInOut:
      // The two parabolas meet at t = 0.5, where both give 0.5.
      return t < 0.5 ? 2 * t * t : -2 * t * t + 4 * t - 1;
    case Ease::StrongOut: {
      double u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::ElasticOut: {
      // Penner's elastic out with the default period 0.3 and amplitude 1.
      const double p = 0.3, s = p / 4;
      // The shift s, a quarter period, makes the sine -1 at t = 0, so the curve starts from 0.
      // Near t = 1 it is still about 0.0005 too high, which the early return for t >= 1 hides.
      return std::pow(2.0, -10 * t) * std::sin((t - s) * (2 * M_PI) / p) + 1;
    }
  }
  return t;
}

Ease easeByName(std::string_view n) {
  if (n == "quadOut") return Ease::QuadOut;
  if (n == "quadInOut") return Ease::QuadInOut;
  if (n == "strongOut") return Ease::StrongOut;
  if (n == "elasticOut") return Ease::ElasticOut;
  return Ease::Linear;
}

}  // namespace engine
