// Cuenta: types the missing number on the keypad and confirms; a wrong
// answer types one more than the expected number (or 0 for 99, which a
// two-digit keypad cannot exceed).

#include <string>

#include "games/cuenta.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerCuenta(sumaventura::Cuenta& cuenta, bool right, const DriverCommand& command) {
  if (!cuenta.aux) return {{"ok", false}, {"error", "cuenta has no question to answer"}};
  std::string typed = right ? cuenta.solu : std::to_string((std::stoul(cuenta.solu) + 1) % 100);
  return typeOnKeypad(*cuenta.teclado, typed, command);
}

}  // namespace

void registerCuentaStrategy() { registerStrategyFor<sumaventura::Cuenta>(answerCuenta); }

}  // namespace testing_support
