/*
 * Draws one operation after another, shows it with one number missing and compares the keypad's
 * entry with solution; a right answer leads back to nextQuestion, a wrong one leaves the same
 * question standing.
 */
#include "games/suma.h"

#include "kit/parameter_text.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr unsigned kMaxDigits = 2;

}  // namespace

Suma::Suma(const GameArgs& args) : OperationGame(kSymbol, args) {
  readParameters(kType, args.parameters, OperandForms::Any);
  setUpScreen(args.title);
  if (auto box = answerBox()) Utils::marca_img(*box, true);
  teclado = placeKeypad(part<engine::TextField>("marco_num.txt_resultado"), kMaxDigits, kKeypadBesideExercise,
                        [this] { checkAnswer(); });
  nextQuestion();
}

void Suma::nextQuestion() {
  ++q_index;
  // q_index was already raised, so with ten questions the eleventh call ends the game. The
  // constructor places the keypad before its first call because this branch uses it.
  if (q_index > max_questions) {
    teclado->kill();
    complete();
    return;
  }
  auto pair = operands_.next();
  sum_a = pair.a;
  sum_b = pair.b;
  renderSuma(getPosition());
  if (q_index > 1) questionChanged();
}

void Suma::checkAnswer() {
  if (busy()) return;
  auto box = answerBox();
  auto typed = box ? box->getChild<engine::TextField>("txt_resultado") : nullptr;
  auto answer = typed ? leadingNumber(typed->text()) : std::nullopt;
  if (answer && *answer == solution) judgeRight(box, [this] { nextQuestion(); });
  else judgeWrong(box);
}

}  // namespace sumaventura
