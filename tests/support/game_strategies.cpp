#include "tests/support/game_strategies.h"

#include "tests/support/autoplayer.h"

namespace testing_support {

// Each defined in its own file under strategies/.
void registerChooseStrategy();
void registerCuentaStrategy();
void registerFaltandibStrategy();
void registerNumdibStrategy();
void registerPalSumStrategy();
void registerSeriesStrategy();
void registerSumaStrategy();
void registerSumaChooseStrategy();
void registerSumadyuStrategy();
void registerTablapalStrategy();

void registerGameStrategies() {
  registerChooseStrategy();
  registerCuentaStrategy();
  registerFaltandibStrategy();
  registerNumdibStrategy();
  registerPalSumStrategy();
  registerSeriesStrategy();
  registerSumaStrategy();
  registerSumaChooseStrategy();
  registerSumadyuStrategy();
  registerTablapalStrategy();
}

}  // namespace testing_support
