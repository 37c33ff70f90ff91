#pragma once
// Picture price sums: two priced pictures, toys or faces, and how much the
// two cost together. In mode "num" each price stands on a tag ("7€") and
// the child writes both prices and their sum into three boxes; in mode
// "euros" each price shows as notes and coins and the child writes only the
// sum. Every picture keeps one price all game, and no two share one while
// the range has values enough.
//
// Parameters, "|"-separated: questions | price range "[lo:hi]" (with "x10"
// ten times it) | picture set, "toys" or "faces" | "euros" or any other
// word for "num" | "0" hides the number line | a largest sum, which limits
// nothing here.
//
// Screen: "SumaDib" (assets/clips/games/SumaDib.yaml), frames "num" and
// "euros"; its picture frames "SumaDibMarco". No tutorial.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/parameters.h"
#include "kit/tecla_pop.h"
#include "stages/game.h"

namespace sumaventura {

class SumaDib : public Game {
 public:
  static constexpr std::string_view kType = "sumadib";
  static constexpr std::string_view kSymbol = "SumaDib";

  explicit SumaDib(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  std::vector<std::string> game_parameters;
  unsigned max_questions = 0;
  // Questions started.
  unsigned q_index = 0;
  // The picture sets, by name.
  static const std::map<std::string, std::vector<std::string>>& img_pool();
  std::vector<std::string> imgs;
  // One price per picture of imgs, in its order.
  std::vector<int> numbers;
  std::string mode = "num";
  int max_solution = 99999;
  // The two pictures of the question, as indexes into imgs.
  int sum_a = 0, sum_b = 1;
  // The pop-up keypad opened last (it may have closed since).
  TeclaPopPtr teclado;

  void assignNumbers();
  void nextQuestion();
  // A tap on answer box j.
  void openKeypad(int j);
  void checkAnswer();

  // Answer box j's text field: 0 and 1 the prices, 2 the sum.
  engine::TextFieldPtr box(int j) const;

 private:
  void readParameters(const std::string& parameters);
  void showPicture(int frame, int index);

  Range prices_;
  engine::Connections taps_;
};

}  // namespace sumaventura
