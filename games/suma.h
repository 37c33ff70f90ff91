#pragma once
// The operation game: one addition or subtraction per question, written as
// "a + b = result" (or as a column, one below the other), in which one of
// the three numbers is the answer box; the other two show as digits or as
// pictures (bundles and sticks, or hands). The child types the missing
// number on the fixed keypad and confirms.
//
// Parameters: the operation fields (games/operation_game.h); a "-" in the
// second operand makes every question a subtraction. Operands: "[=]" the
// first operand again, "[na]" 0 (in the first field it hides the first
// operand), "[lo:hi]" a rounded draw, with "x10" ten times it.
//
// Screen: "Suma" (assets/clips/games/Suma.yaml). Tutorials, by intro: 3
// mc_intro_8, 4 mc_intro_4, 5 mc_intro_14, 14 mc_intro_0, 32 mc_intro_72,
// 41 mc_intro_41, 320 mc_intro_13.

#include <string_view>

#include "games/operation_game.h"
#include "kit/teclado_num.h"

namespace sumaventura {

class Suma : public OperationGame {
 public:
  static constexpr std::string_view kType = "suma";
  static constexpr std::string_view kSymbol = "Suma";

  explicit Suma(const GameArgs& args);

  // The current question, from 1.
  unsigned q_index = 0;
  TecladoNumPtr teclado;

  void nextQuestion();
  void checkAnswer();
};

}  // namespace sumaventura
