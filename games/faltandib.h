#pragma once
// "¿Cuánto falta para llegar a 10?": a quantity from 0 to 10 shown as a
// picture (fingers on two hands, a row of ten blocks partly filled, or
// one-euro coins); the child types how many are missing to make ten on the
// fixed keypad and confirms. The answer is read as the number its text
// starts with, so "03" is 3.
//
// Parameters: questions | the quantity, "[lo:hi]" (a rounded draw, with
// "x10" ten times it; any "=" repeats the last quantity), kept from 0 to 10
// | "0" hides the number line | the picture: "manos", "bloques" (the
// default) or "euros". E.g. "4|[1:9]|0|bloques".
//
// Screen: "Faltandib" (assets/clips/games/Faltandib.yaml). No tutorial.

#include <string>
#include <string_view>

#include "kit/parameters.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Faltandib : public Game {
 public:
  static constexpr std::string_view kType = "faltandib";
  static constexpr std::string_view kSymbol = "Faltandib";
  static constexpr int kTen = 10;

  explicit Faltandib(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  unsigned max_questions = 0;
  // Questions started.
  unsigned q_index = 0;
  std::string theme = "bloques";
  double img_scale = 1;
  int sum_a = 0;
  int solution = 0;
  TecladoNumPtr teclado;

  void nextQuestion();
  void checkAnswer();

 private:
  Range quantity_;
};

}  // namespace sumaventura
