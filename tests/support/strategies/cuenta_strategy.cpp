// Cuenta: types the missing number on the keypad and confirms; a wrong
// answer types one more than the expected number (or 0 for 99, which a
// two-digit keypad cannot exceed).

#include <string>

#include "games/cuenta.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerCuenta(sumaventura::Game& game, bool right, const DriverCommand& command) {
  auto* cuenta = dynamic_cast<sumaventura::Cuenta*>(&game);
  if (!cuenta || !cuenta->aux) return {{"ok", false}, {"error", "cuenta has no question to answer"}};
  // The burst of the answer before is waited out.
  for (int guard = 0; guard < 300 && cuenta->celebrating(); ++guard) command("step 1");
  std::string typed = right ? cuenta->solu : std::to_string((std::stoul(cuenta->solu) + 1) % 100);
  return typeOnKeypad(*cuenta->teclado, typed, command);
}

}  // namespace

void registerCuentaStrategy() { registerStrategy(sumaventura::Cuenta::kType, answerCuenta); }

}  // namespace testing_support
