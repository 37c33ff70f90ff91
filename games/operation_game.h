#pragma once
// What the games that write one addition (or subtraction) on a line share:
// their operation fields read from the parameter string, and one question
// drawn on the screen with one of its three numbers as the answer box and
// the others as digits or pictures (bundles and sticks, or hands).
//
// Parameters, "|"-separated, as the operation game reads them: questions |
// first operand | second operand | positions code, one character per
// position: "1" asked, "a" asked or a picture, "0" a number, "i" a picture
// | "0" hides the number line | the largest a + b (99999) | "v" for the
// column layout | "m" for hands | a value added to each result.
//
// The screen holds txt_title, txt_sum_0 … txt_sum_2, txt_signo, txt_igual,
// marco_num (with txt_resultado and its frame "box"), recta_numerica and a
// frame labelled "vertical" for the column.

#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/parameters.h"
#include "stages/game.h"

namespace sumaventura {

class OperationGame : public Game {
 public:
  std::vector<std::string> game_parameters;
  unsigned max_questions = 0;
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

  // A position to ask (0 first operand, 1 second, 2 result): drawn until the
  // code lets it be asked; the result when the code asks nothing.
  int getPosition() const;
  // The value standing at a position for the operands a and b.
  int valueAt(int position, int a, int b) const;
  // Draws the question sum_a, sum_b with position k asked; solution is then
  // the value at k.
  void renderSuma(int k);

  // The stage's title; the question as it reads, a picture as what it
  // shows ("estos palillos") and the box as "¿cuánto?".
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

 protected:
  // What the game lets its operand fields say.
  enum class OperandForms { Any, DrawsOnly };
  static constexpr int kMostQuestions = 100;

  OperationGame(std::string_view symbol, const GameArgs& args);

  // Reads fields 0 to 8, at most `mostQuestions` questions; with
  // OperandForms::DrawsOnly a "[=]" or "[na]" field, or a "-" in field 2, is
  // said once and read as [1:9].
  void readParameters(std::string_view type, const std::string& parameters, OperandForms allowed,
                      int mostQuestions = kMostQuestions);
  // The frame, the number line, the signs the hands hide, and the title.
  void setUpScreen(const std::string& title);

  engine::TextFieldPtr field(const std::string& name) const;
  engine::TextFieldPtr positionField(int position) const;
  engine::ContainerPtr answerBox() const;

  // The operand draw the fields give.
  OperandDraw operands_;

 private:
  // The box's frame (without the taller text field inside it), in the
  // game's space.
  engine::Rect answerFrame() const;

  // Set once from the first field: "[na]" hides the first operand.
  bool hideFirst_ = false;
  // The position renderSuma asked.
  int asked_ = 2;
};

}  // namespace sumaventura
