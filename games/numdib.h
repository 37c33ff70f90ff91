#pragma once
// "Marca una decena y después escribe el total": ten questions, each 10 to
// 20 copies of one picture. The child marks exactly ten copies and taps
// btn_1 (fase 1), then types how many there are in all (fase 2).
//
// Screen: "Numdib" (assets/clips/games/Numdib.yaml). Tutorial: intro 2,
// mc_intro_2.

#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Numdib : public Game {
 public:
  static constexpr std::string_view kType = "numdib";
  static constexpr std::string_view kSymbol = "Numdib";

  explicit Numdib(const GameArgs& args);

  void inicia();
  void siguiente();
  // btn_1 tapped or the keypad's "SUBMIT": `origen` raised it.
  void comprueba(const engine::NodePtr& origen);
  void fin();
  // How many children of the container carry the mark.
  static unsigned getNumMarked(const engine::Container& container);
  bool check_marked(unsigned n) const;

  unsigned total_dibujos = 10;
  // "dib_1" … "dib_10", one per question.
  std::vector<std::string> dibujos_arr;
  std::vector<std::string> arrayDesorden;
  unsigned total = 0;
  unsigned fase = 1;
  TecladoNumPtr teclado;
  engine::ContainerPtr contenedor;

 private:
  void preparar();
  void mostrarFase();

  engine::NodePtr btn_1_, cuadro_solucion_;
  engine::TextFieldPtr solucion_;
  engine::Connections conns_;
};

}  // namespace sumaventura
