#pragma once
// Word problems: a statement from the kit's templates (kit/enunciados.h),
// a big picture beside it and an answer box. The child taps the box, types
// the answer on the pop-up keypad and confirms; the answer is read as the
// number the box starts with ("07" is 7, an empty box is wrong).
//
// Parameters, "|"-separated: problems | "0" hides the number line (and so
// its hint) | "nr": no template twice in one game | the category ("doble",
// "multi", "divide", "mitad", "suma" or "all", the default). Without
// repeats, more problems than the category has templates are cut to that
// many, said once in the log. The picture is lifted off a shown number
// line so that both stay whole.
//
// Screen: "Problemas" (assets/clips/games/Problemas.yaml). No tutorial.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/tecla_pop.h"
#include "stages/game.h"

namespace sumaventura {

class Problemas : public Game {
 public:
  static constexpr std::string_view kType = "problemas";
  static constexpr std::string_view kSymbol = "Problemas";
  // Where the picture's centre stands, and its scale; a shown number line
  // lifts it to stand this far above the line.
  static constexpr double kPictureX = 900, kPictureY = 600, kPictureScale = 2, kPictureClearance = 4;

  explicit Problemas(const GameArgs& args) : Problemas(args, std::nullopt) {}
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  std::vector<std::string> game_parameters;
  unsigned max_questions = 0;
  // Problems started so far.
  unsigned q_index = 0;
  bool allow_repeat = true;
  std::vector<int> used_enunciados;
  std::string grupo = "all";
  // The current problem: statement, picture name and answer.
  std::vector<std::string> enunciado;
  int solution = 0;
  // The pop-up keypad last opened; it leaves the game by itself once closed.
  TeclaPopPtr teclado;

  void nextQuestion();
  void checkAnswer();
  // What a tap on the answer box does.
  void openKeypad();
  // The box right after the statement's last line, or at the start of the
  // line below when it does not fit there.
  void placeAnswerBox();

 protected:
  // `fixed` is the category of a game that always asks the same one.
  Problemas(const GameArgs& args, std::optional<std::string> fixed);

 private:
  void readParameters(const std::string& parameters, const std::optional<std::string>& fixed);
  int drawTemplate() const;
  void showPicture(const std::string& name);

  engine::ContainerPtr box_;
  engine::TextFieldPtr typed_, statement_;
  engine::Connection boxTap_;
};

}  // namespace sumaventura
