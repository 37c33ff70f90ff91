#pragma once
// What the three doubles games share: a number drawn per question from a
// range field, the answer boxes that open the pop-up keypad when tapped,
// the two number slots with the box standing on one of them, and the
// judging of one box against the expected number.
//
// Parameters, "|"-separated: questions | "[lo:hi]" range, with "x2" (or,
// where a game takes it, "x10") the drawn value times 2 (or 10) | the slots
// that may be empty, one character each ("1" or "a": may be) | "0" hides
// the number line | the largest double (99999).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/parameters.h"
#include "kit/tecla_pop.h"
#include "stages/game.h"

namespace sumaventura {

class Dobles : public Game {
 public:
  std::vector<std::string> game_parameters;
  unsigned max_questions = 0;
  // Questions started.
  unsigned q_index = 0;
  std::string positions;
  int max_solution = 99999;
  int sum_a = 0;
  int solution = 0;
  // The pop-up keypad opened last (it may have closed since).
  std::shared_ptr<TeclaPop> teclado;

  // The slot to leave empty: 0 or 1, one that positions allows.
  int getPosition() const;
  // The range's factor: 1, 2 or 10.
  int factor() const { return range_.times; }
  // The value an answer box holds, when its text starts with a number.
  std::optional<long long> boxValue(const std::string& box) const;

  // The title; the question is the screen's sentence, each game's own.
  std::string spokenInstruction() const override;

 protected:
  // With `needsFactor`, a range without "x2" or "x10" is taken as "x2",
  // after one log line.
  Dobles(std::string_view type, std::string_view symbol, const GameArgs& args, bool needsFactor = false);

  // Reads the parameters, listens on the answer boxes and asks the first
  // question; the derived game calls it once it is complete.
  void start(std::vector<std::string> boxes);
  // Empties both slots, stands marco_num on slot p (15 left of and 10 above
  // its text), empties the box and shows `shown` in the other slot.
  void askInSlot(int p, int shown);
  // The question's layout, sum_a drawn.
  virtual void layout() = 0;
  // "SUBMIT" from the pop-up: by default marco_num against solution.
  virtual void checkAnswer();

  // The next question, or the end after the last.
  void nextQuestion();
  engine::TextFieldPtr slot(int p) const;
  // Slot p's text field, or the number asked when the box stands on it.
  std::string spokenSlot(int p) const { return p == asked_ ? kAsked : "txt_sum_" + std::to_string(p); }

 private:
  void readParameters(const std::string& parameters, bool needsFactor);
  int drawNumber() const;
  void openKeypad(const std::string& box);

  std::string_view type_;
  Range range_ = Range::between(1, 10);
  // The largest drawn value whose double fits max_solution, from lo.
  int fittingHi_ = 10;
  bool anySlot_ = true;
  // The slot the box stands on.
  int asked_ = 1;
  engine::Connections taps_;
};

}  // namespace sumaventura
