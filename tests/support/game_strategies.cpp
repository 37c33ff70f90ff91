#include "tests/support/game_strategies.h"

#include "tests/support/autoplayer.h"

namespace testing_support {

void registerGameStrategies() {
}

}  // namespace testing_support
