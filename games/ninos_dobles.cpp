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
  askInSlot(getPosition(), sum_a);
  if (auto part = getChild<engine::TextField>("txt_miembro")) part->setText(miembro + "?");
  solution = sum_a / multi;
}

}  // namespace sumaventura
