/*
 * Shows a quantity as a picture and asks how many are missing to make ten. The constructor reads
 * the parameters, places the fixed keypad and starts the first question; nextQuestion draws the
 * quantity, swaps the picture and sets solution, which checkAnswer compares with the typed number.
 * Only a right answer leads back to nextQuestion.
 */
#include "games/faltandib.h"

#include <algorithm>

#include "engine/display/text_field.h"
#include "engine/log/log.h"
#include "kit/parameter_text.h"
#include "kit/speakable.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr unsigned kMaxDigits = 2;
constexpr int kMostQuestions = 100;
constexpr unsigned kPictureGap = 15;
constexpr double kPictureX = 180, kPictureY = 180;

}  // namespace

Faltandib::Faltandib(const GameArgs& args) : Game(kSymbol, args) {
  Parameters p(kType, args.parameters, 3);
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 1, kMostQuestions));
  Field quantity{1, "quantity"};
  // An "=" anywhere in the field selects the repeating range, before the rest is read as a range.
  if (p.field(quantity).find('=') != std::string::npos) quantity_ = Range::same();
  else quantity_ = p.range(quantity, Range::between(1, 9), 0, kTen);
  // "x10" can still go past ten: every draw is kept within it.
  if (!quantity_.isSame() && quantity_.most() > kTen)
    p.warn(quantity, "\"" + quantity_.text() + "\" goes past " + std::to_string(kTen), "each quantity kept to 10");
  if (p.field({2, "number_line"}, "1") == "0")
    if (auto recta = getChildByName("recta_numerica")) recta->visible = false;
  theme = p.text({3, "theme"}, theme, {"manos", "bloques", "euros"});
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);

  auto box = part<engine::Container>("marco_num");
  if (box) Utils::marca_img(*box, true);
  teclado = placeKeypad(part<engine::TextField>("marco_num.txt_resultado"), kMaxDigits, kKeypadBesideExercise,
                        [this] { checkAnswer(); });
  nextQuestion();
}

void Faltandib::nextQuestion() {
  ++q_index;
  if (q_index > max_questions) {
    teclado->kill();
    complete();
    return;
  }
  // The previous quantity is passed in for a range that repeats it. Clamping keeps solution from
  // going below 0: a draw of 30 is shown as 10, with 0 missing.
  sum_a = std::clamp(quantity_.draw(sum_a), 0, kTen);
  // The old picture goes first, since the new one takes the same name and this lookup relies on
  // it. The first question finds none.
  if (auto old = getChildByName("img_0")) removeChild(old.get());
  auto box = part<engine::Container>("marco_num");
  if (auto typed = part<engine::TextField>("marco_num.txt_resultado")) typed->setText("");
  // The picture may be twice as wide as the answer box; the fixed width serves when the screen has
  // no such box.
  double rowWidth = box ? 2 * box->width() : 1366;
  auto picture = Utils::numToMc(sum_a, theme, rowWidth, kPictureGap, img_scale);
  picture->name = "img_0";
  picture->x = kPictureX;
  picture->y = kPictureY;
  addChild(picture);
  solution = kTen - sum_a;
  if (q_index > 1) questionChanged();
}

void Faltandib::checkAnswer() {
  if (busy()) return;
  auto box = part<engine::Container>("marco_num");
  auto typed = part<engine::TextField>("marco_num.txt_resultado");
  // An empty box yields no number and is judged wrong, so it is not taken for 0 when the picture
  // already shows ten.
  auto answer = typed ? leadingNumber(typed->text()) : std::nullopt;
  if (answer && *answer == solution) judgeRight(box, [this] { nextQuestion(); });
  else judgeWrong(box);
}

std::string Faltandib::spokenInstruction() const { return spokenParts({"txt_title"}); }

std::string Faltandib::spokenQuestion() const {
  return spokenParts({"txt_igual", kAsked}, Spoken::Phrase) + " para llegar a " + spokenNumber(kTen);
}

}  // namespace sumaventura
