#pragma once
// The counting game: one addition or subtraction at a time with one of its
// three numbers missing, typed on the keypad while counting along the
// number line. Parameters "is_alea|numpreg|tipo|min-max", e.g.
// "0|9|suma1y2|3-30"; tipo is also the label of the screen's frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/teclado_num.h"
#include "stages/game.h"
#include "stages/game_registry.h"

namespace sumaventura {

class Cuenta : public Game {
 public:
  static inline const char* kType = "cuenta";
  static inline const char* kSymbol = "Cuenta";

  Cuenta(const std::string& parameters, const std::string& title, std::weak_ptr<engine::Container> context);
  static void registerGame();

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
  // While the right-answer burst plays, confirmations are ignored.
  bool celebrating() const { return celebrating_; }

 private:
  void readParameters(const std::string& parameters);
  engine::TextFieldPtr field(int k);
  engine::NodePtr box(int k);

  int missing_ = 2;
  bool celebrating_ = false;
  engine::Connection submit_, burst_;
};

}  // namespace sumaventura
