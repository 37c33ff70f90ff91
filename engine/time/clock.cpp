/*
 * Holds the shared frame clock and random source, each built on its first call.
 */
#include "engine/time/clock.h"

#include "engine/time/random.h"

namespace engine {

FrameClock& clock() {
  static FrameClock c;
  return c;
}

Random& random() {
  static Random r;
  return r;
}

}  // namespace engine
