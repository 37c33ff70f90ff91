// Multininos: taps twice the number of children on the keypad beside it,
// and its OK key; a wrong answer taps one more.

#include <string>

#include "games/multininos.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerMultininos(sumaventura::Multininos& game, bool right, const DriverCommand& command) {
  if (!game.teclado || game.completed()) return {{"ok", false}, {"error", "multininos has no question to answer"}};
  return typeOnKeypad(*game.teclado, std::to_string(right ? game.solution : (game.solution + 1) % 100), command);
}

}  // namespace

void registerMultininosStrategy() { registerStrategyFor<sumaventura::Multininos>(answerMultininos); }

}  // namespace testing_support
