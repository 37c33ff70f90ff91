#pragma once
// Tens and units: a number below 100 as tens (box 1), units (box 2) and the
// number they make (box 3). Kind "a" gives the tens and units and asks the
// number; "b" gives the number and the tens or the units and asks the
// other; "c" gives the number and lets the child split it freely (45 as
// 4 and 5, 3 and 15 or 0 and 45), tapping box 1 or 2 to write into it.
// Right when box 1 × 10 + box 2 = box 3, read as whole numbers.
//
// Parameters "tipo|numpreg|minimo|maximo", e.g. "a|9|1|99": the numbers
// run from minimo to minimo + maximo − 1, and stop at 99, which the
// two-digit keypad can still type.
//
// Screen: "Sumadyu" (assets/clips/games/Sumadyu.yaml). No tutorial.

#include <string>
#include <string_view>

#include "engine/display/text_field.h"
#include "games/answer_boxes.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Sumadyu : public Game {
 public:
  static constexpr std::string_view kType = "sumadyu";
  static constexpr std::string_view kSymbol = "Sumadyu";

  explicit Sumadyu(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  void siguiente();
  void comprueba();
  void clickOKListener(int k);
  void limpia();
  void desmarca();
  void fin();

  std::string tipo = "a";
  unsigned numpreg = 1, minimo = 1, maximo = 99;
  // Right answers so far.
  unsigned total = 0;
  // The current number.
  unsigned numero = 0;
  // The box (1 to 3) the keypad writes into.
  int bound = 3;
  TecladoNumPtr teclado;

  engine::ContainerPtr cuadro(int k) const { return boxes_.box(k); }
  engine::TextFieldPtr solucion(int k) const { return boxes_.field(k); }

 private:
  void readParameters(const std::string& parameters);
  void bindTo(int k);

  AnswerBoxes boxes_{*this, 1, 3};
  engine::Connections taps_;
};

}  // namespace sumaventura
