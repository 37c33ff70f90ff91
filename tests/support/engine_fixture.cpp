/*
 * Forces SDL's offscreen video and dummy audio drivers, overriding the environment.
 */
#include "tests/support/engine_fixture.h"

#include <cstdlib>

namespace testing_support {

void useHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace testing_support
