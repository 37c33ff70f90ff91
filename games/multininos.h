#pragma once
// Eyes and hands: a number of children, drawn (mode "ojos") or written in
// words (any other mode: hands), and the child types how many eyes or
// hands they have, twice their number, on the keypad beside it. No number
// of children comes twice in one game.
//
// Parameters, "|"-separated: questions (at most as many as the range has
// values) | "[lo:hi]" children, "x10" ten times that; a field holding "="
// repeats the question before's number | "0" hides the number line | mode,
// "ojos" (default) or hands | the picture's theme ("ninosojos") | a field
// read and without effect.
//
// Screen: "Multininos" (assets/clips/games/Multininos.yaml). Tutorial:
// intro 44, mc_intro_44.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/parameters.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Multininos : public Game {
 public:
  static constexpr std::string_view kType = "multininos";
  static constexpr std::string_view kSymbol = "Multininos";

  explicit Multininos(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  // "Un niño", "Siete niños", "Veintiún niños": n in words, capitalised.
  static std::string children(int n);

  std::vector<std::string> game_parameters;
  unsigned max_questions = 0;
  // Questions started.
  unsigned q_index = 0;
  std::string mode = "ojos";
  std::string theme = "ninosojos";
  double img_scale = 1;
  std::set<int> used_numbers;
  int sum_a = 0;
  int solution = 0;
  TecladoNumPtr teclado;

  bool eyes() const { return mode == "ojos"; }

 private:
  void readParameters(const std::string& parameters);
  void nextQuestion();
  int drawNumber();
  void checkAnswer();

  Range range_ = Range::between(1, 10);
  bool repeat_ = false;
};

}  // namespace sumaventura
