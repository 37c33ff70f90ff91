/*
 * Asks for exactly ten marked copies of a picture, then for the count of all of them. siguiente()
 * lays out a set in fase 1; comprueba() moves to fase 2 once ten are marked, and a right count
 * there calls siguiente() again. The tray's child count is the expected answer, so the tray must
 * hold nothing but the copies.
 */
#include "games/numdib.h"

#include "kit/effect.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr double kPicturesX = 50, kPicturesY = 150, kRowWidth = 800;

}  // namespace

Numdib::Numdib(const GameArgs& args) : MarcaDibujos(kSymbol, args, kPicturesX, kPicturesY) {}

std::vector<std::string> Numdib::dibujos() const {
  std::vector<std::string> names;
  for (unsigned i = 1; i <= 10; ++i) names.push_back("dib_" + std::to_string(i));
  return names;
}

void Numdib::siguiente() {
  if (total >= total_dibujos || total >= arrayDesorden.size()) {
    fin();
    return;
  }
  fase = 1;
  mostrarFase();
  if (solucion_) solucion_->setText("");
  const unsigned copies = Utils::alea(20, 10, 10, 20);
  coloca(arrayDesorden[total], static_cast<int>(copies), kRowWidth);
  if (total > 0) questionChanged();
}

bool Numdib::check_marked(unsigned n) const { return getNumMarked(*contenedor) == n; }

void Numdib::comprueba(const engine::NodePtr& origen) {
  if (busy() || total >= total_dibujos || !contenedor) return;
  if (fase == 1) {
    if (check_marked(10)) {
      // Ten marked is a step, not a judged answer: the count comes next.
      Effect::create(origen)->explode();
      origen->visible = true;
      fase = 2;
      mostrarFase();
      questionChanged();
    } else {
      judgeWrong(origen, WrongCue::Shake);
    }
    return;
  }
  const std::string typed = solucion_ ? solucion_->text() : "";
  if (typed == std::to_string(contenedor->numChildren())) {
    // Raised before siguiente() runs, which uses it as the index of the next picture; at 10 there
    // is none left and the game ends.
    ++total;
    judgeRight(cuadro_solucion_, [this] { siguiente(); }, Then::AtOnce);
  } else {
    judgeWrong(cuadro_solucion_, WrongCue::Shake);
  }
}

}  // namespace sumaventura
