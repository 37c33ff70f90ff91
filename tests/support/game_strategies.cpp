/*
 * Gathers the registration functions of the strategies behind one call, so that a test needs only
 * registerGameStrategies() before a strategy can be looked up by game type. The functions are
 * declared here by hand, without headers, so a name that differs from its definition shows up only
 * at link time. A new strategy needs both a declaration and a call here: without the call it still
 * compiles, but playableStages() leaves out the stages that use its game.
 */
#include "tests/support/game_strategies.h"

#include "tests/support/autoplayer.h"

namespace testing_support {

// Each defined in its own file under strategies/.
void registerChooseStrategy();
void registerCofresStrategy();
void registerCuentaStrategy();
void registerDobleigualStrategy();
void registerFaltandibStrategy();
// Covers three game types: SumaDobles, NinosDobles and MultiDobles.
void registerDoblesStrategies();
void registerMarcamitadStrategies();
void registerMultininosStrategy();
void registerNumdibStrategy();
void registerPalSumStrategy();
void registerProblemasStrategy();
void registerProtoRestaStrategy();
void registerProtoSumaStrategy();
void registerRestaTablaStrategy();
void registerSeriesStrategy();
void registerSumaStrategy();
void registerSumaComboStrategy();
void registerSumaDibStrategy();
void registerSumaTablaStrategy();
// Covers SumaChooseInverse as well as SumaChoose.
void registerSumaChooseStrategy();
void registerSumadyuStrategy();
void registerTablapalStrategy();

void registerGameStrategies() {
  registerChooseStrategy();
  registerCofresStrategy();
  registerCuentaStrategy();
  registerDobleigualStrategy();
  registerFaltandibStrategy();
  registerDoblesStrategies();
  registerMarcamitadStrategies();
  registerMultininosStrategy();
  registerNumdibStrategy();
  registerPalSumStrategy();
  registerProblemasStrategy();
  registerProtoRestaStrategy();
  registerProtoSumaStrategy();
  registerRestaTablaStrategy();
  registerSeriesStrategy();
  registerSumaStrategy();
  registerSumaComboStrategy();
  registerSumaDibStrategy();
  registerSumaTablaStrategy();
  registerSumaChooseStrategy();
  registerSumadyuStrategy();
  registerTablapalStrategy();
}

}  // namespace testing_support
