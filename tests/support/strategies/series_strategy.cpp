// Series: types the value of the box the keypad writes into, as the child
// reads it off the series; a wrong answer types one more.

#include <string>

#include "games/series.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerSeries(sumaventura::Series& series, bool right, const DriverCommand& command) {
  if (series.pendientes.empty() || series.index_cuadros >= series.soluciones.size())
    return {{"ok", false}, {"error", "series has no box to fill"}};
  const unsigned value = series.soluciones[series.index_cuadros];
  return typeOnKeypad(*series.teclado, std::to_string(right ? value : value + 1), command);
}

}  // namespace

void registerSeriesStrategy() { registerStrategyFor<sumaventura::Series>(answerSeries); }

}  // namespace testing_support
