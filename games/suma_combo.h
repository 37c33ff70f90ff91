#pragma once
// Count and add: an addition whose operands are drawn as bundles and
// sticks, and under it a line of three boxes where the child writes how
// many sticks the first picture shows, how many the second shows, and
// their sum. A tap on a box opens the pop-up keypad for it. The three are
// judged together once all hold a number, and right only when each is.
//
// Parameters, "|"-separated: questions | first operand "[lo:hi]" (with
// "x10" ten times it) | second operand | positions code, as the operation
// game reads it | "0" hides the number line | the largest a + b (99,
// which the two-digit boxes can hold; a larger one, or none, is 99).
//
// The first time it is shown it offers the hint for writing in a box
// ("help_texto_sumacombo"), until the child taps one.
//
// Screen: "SumaCombo" (assets/clips/games/SumaCombo.yaml). No tutorial.

#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/parameters.h"
#include "kit/tecla_pop.h"
#include "stages/game.h"

namespace sumaventura {

class SumaCombo : public Game {
 public:
  static constexpr std::string_view kType = "sumacombo";
  static constexpr std::string_view kSymbol = "SumaCombo";
  static constexpr const char* kHelpFlag = "help_texto_sumacombo";

  explicit SumaCombo(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  std::vector<std::string> game_parameters;
  // The current question, from 1.
  unsigned q_index = 0;
  unsigned max_questions = 0;
  int max_solution = 99;
  PositionsCode positions;
  // The value of the asked place.
  int solution = 0;
  int sum_a = 0, sum_b = 0;
  // The pop-up keypad opened last (it may have closed since).
  TeclaPopPtr teclado;

  void nextQuestion();
  void renderSuma();
  // A tap on the box j of the writing line.
  void typeNumber(int j);
  void checkAnswer();

  // The child's number in box j of the writing line.
  engine::TextFieldPtr number(int j) const;

 private:
  void readParameters(const std::string& parameters);
  void offerHint();
  engine::ContainerPtr answerBox() const;
  // The box's frame, without the taller text field inside it, in the
  // game's space.
  engine::Rect answerFrame() const;

  OperandDraw operands_;
  // The place of the operation line the box stands on.
  int asked_ = 2;
  engine::Connections taps_;
  engine::Connection firstFrame_;
};

}  // namespace sumaventura
