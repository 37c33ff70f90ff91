// The autoplayer for Tablapal: the expected number typed on the keypad and
// confirmed with OK, as a child would; a wrong answer types the number one
// above it.

#include <string>

#include "games/tablapal.h"
#include "tests/support/autoplayer.h"

using nlohmann::json;

namespace testing_support {

namespace {

json answerTablapal(sumaventura::Tablapal& game, bool right, const DriverCommand& command) {
  if (!game.teclado || game.total >= game.numQuestions())
    return {{"ok", false}, {"error", "tablapal: no question open"}};
  return typeOnKeypad(*game.teclado, std::to_string(right ? game.solu : game.solu + 1), command);
}

}  // namespace

// Listed in game_strategies.cpp.
void registerTablapalStrategy() { registerStrategyFor<sumaventura::Tablapal>(answerTablapal); }

}  // namespace testing_support
