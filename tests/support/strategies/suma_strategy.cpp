// Suma: taps the missing number on the on-screen keypad, digit by digit,
// and its OK key; a wrong answer taps one more than the expected number (0
// for 99, which two digits cannot exceed). An entry left from a wrong
// answer is deleted first, as a child would.

#include <string>

#include "games/suma.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerSuma(sumaventura::Suma& suma, bool right, const DriverCommand& command) {
  if (!suma.teclado) return {{"ok", false}, {"error", "suma has no keypad"}};
  if (suma.q_index > suma.max_questions) return {{"ok", false}, {"error", "suma has asked all its questions"}};
  int value = right ? suma.solution : (suma.solution + 1) % 100;
  return typeOnKeypad(*suma.teclado, std::to_string(value), command);
}

}  // namespace

void registerSumaStrategy() { registerStrategyFor<sumaventura::Suma>(answerSuma); }

}  // namespace testing_support
