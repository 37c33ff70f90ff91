#pragma once
// What the games that mark copies of a picture and then type a number
// share: copies of one picture per question laid out on a tray
// (`contenedor`), each toggling its mark when tapped; btn_1 to say the
// marking is done (fase 1); then the answer box and the keypad beside the
// tray (fase 2). The screen's parts: btn_1, cuadro_solucion with its text
// field solucion, and the instructions txt_fase_1 and txt_fase_2, each
// shown in its phase. Set up when the first frame shows.

#include <string>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class MarcaDibujos : public Game {
 public:
  // How many children of the container carry the mark.
  static unsigned getNumMarked(const engine::Container& container);

  // btn_1 tapped or the keypad's "SUBMIT": `origen` raised it.
  virtual void comprueba(const engine::NodePtr& origen) = 0;

  // The title, where the screen has one; the line of the phase on show
  // (with the sentence of the half, where the screen has one).
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  unsigned total_dibujos = 10;
  std::vector<std::string> dibujos_arr;
  // dibujos_arr shuffled; question q (from 0) shows entry q.
  std::vector<std::string> arrayDesorden;
  // Questions finished.
  unsigned total = 0;
  // 1 while marking, 2 while typing.
  unsigned fase = 1;
  TecladoNumPtr teclado;
  engine::ContainerPtr contenedor;

 protected:
  // The tray's top-left corner on the screen.
  MarcaDibujos(std::string_view symbol, const GameArgs& args, double trayX, double trayY);

  // The pictures of the questions, one each, before shuffling.
  virtual std::vector<std::string> dibujos() const = 0;
  // The next question, or the end.
  virtual void siguiente() = 0;
  // Shows the parts of `fase`; the keyboard goes to the keypad only while
  // it is shown.
  void mostrarFase();
  // btn_1 hidden, "COMPLETE".
  void fin();
  // The copies of the question, n of `symbol`, from the tray's corner.
  void coloca(const std::string& symbol, int n, double rowWidth);

  engine::NodePtr btn_1_, cuadro_solucion_;
  engine::TextFieldPtr solucion_;

 private:
  void preparar();

  double trayX_, trayY_;
  engine::Connections conns_;
};

}  // namespace sumaventura
