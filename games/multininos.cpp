/*
 * Asks for twice a number of children, who are either drawn or written in words. The constructor
 * reads the parameters first, because the screen set-up depends on them, then places the keypad
 * and starts the first question. The keypad's callback runs checkAnswer(), and a right answer
 * calls nextQuestion(), until q_index passes max_questions. Unless the questions repeat,
 * used_numbers keeps the draws apart.
 */
#include "games/multininos.h"

#include <algorithm>

#include "engine/display/text_field.h"
#include "engine/log/log.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr unsigned kMaxDigits = 2;
constexpr int kMostQuestions = 100;
constexpr double kRowWidth = 450, kCentreX = 380, kCentreY = 240;
constexpr unsigned kGap = 5;

}  // namespace

Multininos::Multininos(const GameArgs& args) : Game(kSymbol, args) {
  readParameters(args.parameters);
  gotoAndStop(1);
  if (game_parameters.size() > 2 && game_parameters[2] == "0")
    if (auto recta = getChildByName("recta_numerica")) recta->visible = false;
  // Emptied once here: with drawn children nothing writes it later, and spokenQuestion() reads it
  // in both modes.
  if (auto preg = part<engine::TextField>("txt_preg")) preg->setText("");
  if (auto part_ = part<engine::TextField>("txt_manojos")) part_->setText(eyes() ? "ojos" : "manos");
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);
  if (auto box = part("marco_num")) Utils::marca_img(*box, true);
  teclado = placeKeypad(part<engine::TextField>("marco_num.txt_resultado"), kMaxDigits, kKeypadBesideExercise,
                        [this] { checkAnswer(); });
  nextQuestion();
}

void Multininos::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 2);
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 10, kMostQuestions));
  Field children{1, "children"};
  // With an "=" in the field no range is parsed, so the first question draws from the default 1 to
  // 10.
  repeat_ = p.field(children).find('=') != std::string::npos;
  if (!repeat_) {
    range_ = p.range(children, Range::between(1, 10), 1, kLargestRangeEnd);
    // drawNumber() needs two ends to draw between, so a field of another kind falls back to 1 to
    // 10.
    if (range_.kind != Range::Kind::Draw) range_ = Range::between(1, 10);
    // Numbers never come twice: no more questions than the range has numbers.
    const auto values = static_cast<unsigned>(range_.ends.size());
    if (max_questions > values) {
      p.warn({0, "max_questions"},
             engine::format("%u questions, but %s has only %u numbers of children", max_questions,
                            range_.text().c_str(), values),
             std::to_string(values));
      max_questions = values;
    }
  }
  mode = p.field({3, "mode"}, "ojos");
  theme = p.field({4, "theme"}, "ninosojos");
  game_parameters = p.fields();
}

std::string Multininos::children(int n) {
  std::string words = spokenCount(n, "niño", "niños", Gender::Masculine);
  // Only a plain a to z is raised; an empty string or an accented first letter stays as it is.
  if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') words[0] = static_cast<char>(words[0] - 'a' + 'A');
  return words;
}

int Multininos::drawNumber() {
  // The first question of "=" has nothing to repeat: it draws as usual.
  if (repeat_ && q_index > 1) return sum_a;
  int v;
  // Ends because readParameters() caps the questions at the number of values: 10 questions on 1 to
  // 5 are cut to 5, so the last draw still has one value left.
  do {
    v = static_cast<int>(Utils::rndMinMax(range_.ends.lo, range_.ends.hi));
  } while (!repeat_ && used_numbers.count(v) > 0);
  // Stored before multiplying: with "x10" a drawn 3 is remembered as 3 and asked as 30.
  used_numbers.insert(v);
  return v * range_.times;
}

void Multininos::nextQuestion() {
  ++q_index;
  if (q_index > max_questions) {
    teclado->kill();
    complete();
    return;
  }
  // Drawn before anything is shown, since the solution, the verb and the picture or words all
  // follow from it.
  sum_a = drawNumber();
  solution = 2 * sum_a;
  if (auto typed = part<engine::TextField>("marco_num.txt_resultado")) typed->setText("");
  if (auto verb = part<engine::TextField>("txt_tienen")) verb->setText(sum_a > 1 ? "tienen" : "tiene");
  if (eyes()) {
    if (auto old = getChildByName("img_0")) removeChild(old.get());
    auto picture = Utils::numToMc(sum_a, theme, kRowWidth, kGap, img_scale);
    picture->name = "img_0";
    picture->x = kCentreX - picture->width() / 2;
    picture->y = kCentreY - picture->height() / 2;
    auto tray = getChildByName("bandeja");
    addChildAt(picture, tray ? getChildIndex(tray.get()) + 1 : 0);
  } else if (auto preg = part<engine::TextField>("txt_preg")) {
    preg->setText(children(sum_a));
  }
  // The first question is set up inside the constructor and is not announced as a change.
  if (q_index > 1) questionChanged();
}

void Multininos::checkAnswer() {
  if (busy()) return;
  auto box = part("marco_num");
  auto typed = part<engine::TextField>("marco_num.txt_resultado");
  // An entry with no leading number is judged wrong, not ignored.
  auto answer = typed ? leadingNumber(typed->text()) : std::nullopt;
  if (answer && *answer == solution) judgeRight(box, [this] { nextQuestion(); });
  else judgeWrong(box);
}

std::string Multininos::spokenInstruction() const { return spokenParts({"txt_title"}); }

// The children drawn are the picture to count; written, they are read.
std::string Multininos::spokenQuestion() const {
  return (eyes() ? "Estos niños " : "") + spokenParts({"txt_preg", "txt_tienen", kAsked, "txt_manojos"}, Spoken::Phrase);
}

}  // namespace sumaventura
