#include "tests/support/game_strategies.h"

#include "tests/support/autoplayer.h"

namespace testing_support {

// Each defined in its own file under strategies/.
void registerChooseStrategy();
void registerCuentaStrategy();
void registerDoblesStrategies();
void registerMarcamitadStrategies();
void registerMultininosStrategy();
void registerNumdibStrategy();
void registerPalSumStrategy();
void registerSeriesStrategy();
void registerSumaStrategy();
void registerSumadyuStrategy();
void registerTablapalStrategy();

void registerGameStrategies() {
  registerChooseStrategy();
  registerCuentaStrategy();
  registerDoblesStrategies();
  registerMarcamitadStrategies();
  registerMultininosStrategy();
  registerNumdibStrategy();
  registerPalSumStrategy();
  registerSeriesStrategy();
  registerSumaStrategy();
  registerSumadyuStrategy();
  registerTablapalStrategy();
}

}  // namespace testing_support
