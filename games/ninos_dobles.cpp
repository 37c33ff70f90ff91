#include "games/ninos_dobles.h"

#include "kit/utils.h"

namespace sumaventura {

NinosDobles::NinosDobles(const GameArgs& args) : Dobles(kType, kSymbol, args, true) {
  multi = factor();
  start({"marco_num"});
}

void NinosDobles::layout() {
  if (multi == 10)
    miembro = miembros_dec[static_cast<size_t>(Utils::rndMinMax(0, 1))];
  else
    miembro = miembros_par[static_cast<size_t>(Utils::rndMinMax(0, miembros_par.size() - 1))];
  if (auto part = getChild<engine::TextField>("txt_miembro")) part->setText(miembro + "?");
  // The sentence stays true whichever slot is asked: the total in the
  // first, the children in the second.
  if (getPosition() == 1) {
    askInSlot(1, sum_a);
    solution = sum_a / multi;
  } else {
    askInSlot(0, sum_a / multi);
    solution = sum_a;
  }
}

std::string NinosDobles::spokenQuestion() const {
  return spokenParts({"txt_cuantos", spokenSlot(0), "txt_miembro", "txt_son", spokenSlot(1), "txt_ninos"}, Spoken::Phrase);
}

}  // namespace sumaventura
