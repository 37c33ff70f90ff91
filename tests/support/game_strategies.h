#pragma once
// The autoplayer's strategies for the game classes, one file each under
// strategies/; they read a game's own state and answer through the driver.

namespace testing_support {

// Registers every game type's strategy; again is harmless.
void registerGameStrategies();

}  // namespace testing_support
