// Numdib: one answer is one question. Right: marks exactly ten copies
// (tapping unmarked ones, or unmarking extras), taps btn_1, then types the
// number of copies and confirms. Wrong: in marking, leaves nine marked and
// taps btn_1; in typing, types one more than the count.

#include <string>

#include "games/numdib.h"
#include "kit/utils.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

// Taps copies until exactly `wanted` carry the mark.
void markCopies(sumaventura::Numdib& game, unsigned wanted, const DriverCommand& command) {
  for (const auto& copy : game.contenedor->children()) {
    const unsigned marked = sumaventura::Numdib::getNumMarked(*game.contenedor);
    if (marked == wanted) return;
    if ((marked < wanted) != sumaventura::Utils::isMarked(*copy)) command("tap game.contenedor." + copy->name);
  }
}

nlohmann::json answerNumdib(sumaventura::Numdib& numdib, bool right, const DriverCommand& command) {
  if (!numdib.contenedor || numdib.total >= numdib.total_dibujos)
    return {{"ok", false}, {"error", "numdib has no question to answer"}};
  if (numdib.fase == 1) {
    markCopies(numdib, right ? 10 : 9, command);
    auto tapped = command("tap game.btn_1");
    if (!right) return tapped;
  }
  const auto count = static_cast<unsigned>(numdib.contenedor->numChildren());
  return typeOnKeypad(*numdib.teclado, std::to_string(right ? count : count + 1), command);
}

}  // namespace

void registerNumdibStrategy() { registerStrategyFor<sumaventura::Numdib>(answerNumdib); }

}  // namespace testing_support
