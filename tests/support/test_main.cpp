// Every test binary's main: headless drivers, and the engine set up as the
// game sets it up (its fonts), so texts measure as they do on screen.

#include <gtest/gtest.h>

#include "app/config.h"
#include "tests/support/engine_fixture.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing_support::useHeadlessDrivers();
  sumaventura::configureEngine();
  return RUN_ALL_TESTS();
}
