// Faltandib: types what is missing to ten on the keypad and confirms; a
// wrong answer types one more.

#include <string>

#include "games/faltandib.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerFaltandib(sumaventura::Faltandib& game, bool right, const DriverCommand& command) {
  if (!game.teclado) return {{"ok", false}, {"error", "faltandib has no keypad"}};
  if (game.completed()) return {{"ok", false}, {"error", "faltandib has asked all its questions"}};
  return typeOnKeypad(*game.teclado, std::to_string(right ? game.solution : game.solution + 1), command);
}

}  // namespace

void registerFaltandibStrategy() { registerStrategyFor<sumaventura::Faltandib>(answerFaltandib); }

}  // namespace testing_support
