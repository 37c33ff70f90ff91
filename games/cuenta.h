#pragma once
// The counting game: one addition or subtraction at a time with one of its
// three numbers missing, typed on the keypad while counting along the
// number line. Parameters "is_alea|numpreg|tipo|min-max", e.g.
// "0|9|suma1y2|3-30"; tipo is also the label of the screen's frame.
//
// Screen: "Cuenta" (assets/clips/games/Cuenta.yaml), carrying the number
// line. Tutorials, by intro: 18, 19 and 20, mc_intro_18 to mc_intro_20.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Cuenta : public Game {
 public:
  static constexpr std::string_view kType = "cuenta";
  static constexpr std::string_view kSymbol = "Cuenta";

  explicit Cuenta(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  void siguiente();
  void comprueba();
  void fin();

  // As read from the parameters.
  std::vector<std::string> game_parameters;
  std::string is_alea, tipo, titulo;
  unsigned numpreg = 0, minimo = 0, maximo = 0;
  // The question numbers, shuffled; question k is built on arr[k].
  std::vector<unsigned> arr;
  // Right answers so far: also the current question's index.
  unsigned total = 0;
  // The field the child fills, and the text it held.
  engine::TextFieldPtr aux;
  std::string solu;
  TecladoNumPtr teclado;
  // Which of the three fields is missing.
  int missing() const { return missing_; }

 private:
  void readParameters(const std::string& parameters);
  engine::TextFieldPtr field(int k);
  engine::NodePtr box(int k);

  int missing_ = 2;
};

}  // namespace sumaventura
