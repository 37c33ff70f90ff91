/*
 * Asks the double in slot 0 or the number in slot 1, as getPosition() says, and keeps solution in
 * step: for 7, either 14 or 7.
 */
#include "games/suma_dobles.h"

namespace sumaventura {

SumaDobles::SumaDobles(const GameArgs& args) : Dobles(kType, kSymbol, args) { start({"marco_num"}); }

void SumaDobles::layout() {
  // Slot 0 holds the double, slot 1 the number.
  if (getPosition() == 0) {
    askInSlot(0, sum_a);
    solution = 2 * sum_a;
  } else {
    askInSlot(1, 2 * sum_a);
    solution = sum_a;
  }
}

std::string SumaDobles::spokenQuestion() const {
  return spokenParts({spokenSlot(0), "txt_doble", spokenSlot(1)}, Spoken::Phrase);
}

}  // namespace sumaventura
