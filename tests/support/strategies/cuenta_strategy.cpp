// Cuenta: types the missing number on the keyboard, digit by digit, and
// confirms; a wrong answer types one more than the expected number (or 0
// for 99, which a two-digit keypad cannot exceed). A keypad still holding a
// wrong entry is cleared first, as a child deletes before typing again.

#include <string>

#include "engine/input/input.h"
#include "games/cuenta.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerCuenta(sumaventura::Game& game, bool right, const DriverCommand& command) {
  auto* cuenta = dynamic_cast<sumaventura::Cuenta*>(&game);
  if (!cuenta || !cuenta->aux) return {{"ok", false}, {"error", "cuenta has no question to answer"}};
  // Wait out the burst of the answer before, and for the frame that gives
  // the keypad the keyboard (a game just made has not had one yet).
  for (int guard = 0; guard < 300 && cuenta->celebrating(); ++guard) command("step 1");
  if (engine::input().focus() != cuenta->teclado) command("step 1");
  for (size_t i = cuenta->aux->text().size(); i > 0; --i) command("key backspace");
  std::string typed = cuenta->solu;
  if (!right) {
    const unsigned wrong = (std::stoul(typed) + 1) % 100;
    typed = std::to_string(wrong);
  }
  for (char digit : typed) command(std::string("key ") + digit);
  return command("key enter");
}

}  // namespace

void registerCuentaStrategy() { registerStrategy(sumaventura::Cuenta::kType, answerCuenta); }

}  // namespace testing_support
