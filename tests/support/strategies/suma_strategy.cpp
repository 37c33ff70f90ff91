// Suma: taps the missing number on the on-screen keypad, digit by digit,
// and its OK key; a wrong answer taps one more than the expected number (0
// for 99, which two digits cannot exceed). An entry left from a wrong
// answer is deleted first, and the burst of the answer before is waited
// out, as a child would.

#include <string>

#include "games/suma.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerSuma(sumaventura::Game& game, bool right, const DriverCommand& command) {
  auto* suma = dynamic_cast<sumaventura::Suma*>(&game);
  if (!suma || !suma->teclado) return {{"ok", false}, {"error", "suma has no keypad"}};
  for (int guard = 0; guard < 300 && suma->lock; ++guard) command("step 1");
  if (suma->q_index > suma->max_questions) return {{"ok", false}, {"error", "suma has asked all its questions"}};
  int value = right ? suma->solution : (suma->solution + 1) % 100;
  return typeOnKeypad(*suma->teclado, std::to_string(value), command);
}

}  // namespace

void registerSumaStrategy() { registerStrategy(sumaventura::Suma::kType, answerSuma); }

}  // namespace testing_support
