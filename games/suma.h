#pragma once
// The operation game: one addition or subtraction per question, written as
// "a + b = result" (or as a column, one below the other), in which one of
// the three numbers is the answer box; the other two show as digits or as
// pictures (bundles and sticks, or hands). The child types the missing
// number on the fixed keypad and confirms.
//
// Parameters, "|"-separated: questions | first operand | second operand
// (a "-" in it makes every question a subtraction) | positions code, one
// character per position: "1" asked, "a" asked or a picture, "0" a number,
// "i" a picture | "0" hides the number line | the largest a + b (99999) |
// "v" for the column layout | "m" for hands | a value added to each result.
// Operands: "[=]" the first operand again, "[na]" 0 (in the first
// field it hides the first operand), "[lo:hi]" a rounded draw, with "x10"
// ten times it.
//
// Screen: "Suma" (assets/clips/games/Suma.yaml). Tutorials, by intro: 3
// mc_intro_8, 4 mc_intro_4, 5 mc_intro_14, 14 mc_intro_0, 32 mc_intro_72,
// 41 mc_intro_41, 320 mc_intro_13.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/parameters.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Suma : public Game {
 public:
  static constexpr std::string_view kType = "suma";
  static constexpr std::string_view kSymbol = "Suma";

  explicit Suma(const GameArgs& args);

  std::vector<std::string> game_parameters;
  unsigned max_questions = 0;
  // The current question, from 1.
  unsigned q_index = 0;
  int sum_a = 0, sum_b = 0;
  std::string signo = "+";
  int add_value = 0;
  int max_solution = 99999;
  PositionsCode positions;
  int solution = 0;
  std::string orientation = "horizontal";
  // The first operand is drawn in theme + theme_l, the others in
  // theme + theme_r.
  std::string theme = "palillos", theme_l, theme_r;
  double img_scale = 0.6;
  TecladoNumPtr teclado;

  // The position to ask (0 first operand, 1 second, 2 result).
  int getPosition() const;
  void nextQuestion();
  void renderSuma();
  void checkAnswer();

 private:
  engine::TextFieldPtr field(const std::string& name) const;
  engine::TextFieldPtr positionField(int position) const;
  engine::ContainerPtr answerBox() const;
  // The box's frame (without the taller text field inside it), in the
  // game's space.
  engine::Rect answerFrame() const;
  void readParameters(const std::string& parameters);
  void drawOperands();

  // Set once from the first field: "[na]" hides the first operand.
  bool hideFirst_ = false;
  OperandDraw operands_;
};

}  // namespace sumaventura
