#include "games/marcamitad.h"

#include "engine/input/input.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr double kPicturesX = 50, kPicturesY = 120, kRowWidth = 750;
// The tray stands no taller than this; a larger set is shrunk to it.
constexpr double kMostHeight = 300;

}  // namespace

Marcamitad::Marcamitad(const GameArgs& args, unsigned min, unsigned max)
    : MarcaDibujos(kSymbol, args, kPicturesX, kPicturesY), min(min), max(max) {}

std::vector<std::string> Marcamitad::dibujos() const {
  // 1 to 10 without 7 (the stick), which leaves its draws to 2.
  std::vector<std::string> names;
  for (unsigned i = 0; i < 10; ++i) {
    auto r = static_cast<int>(Utils::rndMinMax(1, 10));
    names.push_back("dib_" + std::to_string(r == 7 ? 2 : r));
  }
  return names;
}

void Marcamitad::siguiente() {
  if (total >= kQuestions) {
    fin();
    return;
  }
  if (auto sentence = part<engine::TextField>("txt_mitad")) sentence->setText("");
  numero = static_cast<unsigned>(Utils::rndMinMax(min, min + max));
  if (numero % 2 == 1) ++numero;
  fase = 1;
  mostrarFase();
  if (solucion_) solucion_->setText("");
  // Each set from full size: only a set taller than the tray is shrunk.
  contenedor->scaleX = contenedor->scaleY = 1;
  coloca(arrayDesorden[total], static_cast<int>(numero), kRowWidth);
  if (contenedor->height() > kMostHeight) contenedor->scaleX = contenedor->scaleY = kMostHeight / contenedor->height();
  if (total > 0) questionChanged();
}

void Marcamitad::escribir() {
  fase = 2;
  mostrarFase();
  if (auto sentence = part<engine::TextField>("txt_mitad"))
    sentence->setText("La mitad de " + std::to_string(numero) + " es... ");
  questionChanged();
}

void Marcamitad::comprueba(const engine::NodePtr& /*origen*/) {
  if (busy() || total >= kQuestions || !contenedor) return;
  if (fase == 1) {
    // The check button is what the child sees while marking: it takes the cues.
    if (getNumMarked(*contenedor) == numero / 2) judgeRight(btn_1_, [this] { escribir(); }, Then::AtOnce);
    else judgeWrong(btn_1_, WrongCue::Shake);
    return;
  }
  if (solucion_ && solucion_->text() == std::to_string(numero / 2)) {
    ++total;
    judgeRight(cuadro_solucion_, [this] { siguiente(); }, Then::AfterCue, RightCue::Burst, Target::ShownAfterCue);
  } else {
    judgeWrong(cuadro_solucion_, WrongCue::Shake);
    engine::input().setFocus(teclado);
  }
}

}  // namespace sumaventura
