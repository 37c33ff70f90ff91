/*
 * Runs the question cycle for the doubles games that derive from Dobles. The constructor only
 * reads the parameters and sets up the screen; the derived game then calls start, which connects
 * the answer boxes and asks the first question. For each question nextQuestion draws sum_a and
 * hands over to the derived layout, and a tap on a box opens the pop-up keypad, whose callback
 * runs checkAnswer. A right answer leads to the next question.
 */
#include "games/dobles.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr unsigned kMaxDigits = 2;
constexpr int kMostQuestions = 100;
// Where marco_num stands against the slot's text field.
constexpr double kBoxLeft = 15, kBoxUp = 10;

bool asks(char c) { return c == '1' || c == 'a'; }

}  // namespace

Dobles::Dobles(std::string_view type, std::string_view symbol, const GameArgs& args, bool needsFactor)
    : Game(symbol, args), type_(type) {
  readParameters(args.parameters, needsFactor);
  gotoAndStop(1);
  if (game_parameters.size() > 3 && game_parameters[3] == "0")
    if (auto recta = getChildByName("recta_numerica")) recta->visible = false;
  if (auto title = getChild<engine::TextField>("txt_title")) title->setText(args.title);
}

void Dobles::readParameters(const std::string& parameters, bool needsFactor) {
  Parameters p(type_, parameters, 2);
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 5, kMostQuestions));
  range_ = p.range({1, "range"}, Range::between(1, 10), 0, kLargestRangeEnd);
  // The draws below need a range with two ends, so a field of another kind is replaced by 1 to 10.
  if (range_.kind != Range::Kind::Draw) {
    p.warn({1, "range"}, "\"" + p.field(1) + "\" draws no number", "[1:10]");
    range_ = Range::between(1, 10);
  }
  if (needsFactor && range_.times == 1) {
    p.warn({1, "range"}, "\"" + p.field(1) + "\" has no \"x2\" or \"x10\"", range_.text() + "x2");
    range_.times = 2;
  }
  Field slots{2, "positions"};
  positions = p.field(slots, "01");
  // Pads a short field so that both slots can be read: "1" becomes "10", which lets only slot 0 be
  // empty.
  positions.resize(std::max<size_t>(positions.size(), 2), '0');
  anySlot_ = asks(positions[0]) || asks(positions[1]);
  if (!anySlot_) p.warn(slots, "\"" + positions + "\" leaves neither slot empty", "the second slot");
  max_solution = p.number({4, "max_solution"}, max_solution, 0, 2 * kLargestRangeEnd * 10);

  // Only values whose double fits are drawn.
  const int perValue = 2 * range_.times;
  // The drawn value is multiplied by the factor and then doubled. With "x10" and a largest double
  // of 100, 100 / 20 leaves 5 as the highest value to draw, and 5 gives 50, whose double is 100.
  fittingHi_ = std::min(range_.ends.hi, max_solution / perValue);
  if (fittingHi_ < range_.ends.lo)
    p.warn({4, "max_solution"},
           engine::format("no double of %s is at most %d", range_.text().c_str(), max_solution),
           engine::format("%d every time", range_.ends.lo * range_.times));
  game_parameters = p.fields();
}

// Kept out of the constructor because nextQuestion calls layout, which is pure virtual in this
// class and needs the derived object to be built. Names without a box on the screen are skipped.
void Dobles::start(std::vector<std::string> boxes) {
  for (const auto& name : boxes)
    if (auto box = part<engine::Container>(name)) {
      // Marked as the place to write in; a tap opens the keypad.
      Utils::marca_img(*box, true);
      taps_ += box->on(engine::kClick, [this, name] { openKeypad(name); });
    }
  nextQuestion();
}

int Dobles::getPosition() const {
  // Without this return the loop below would never end when neither slot may be empty.
  if (!anySlot_) return 1;
  int k;
  do {
    k = static_cast<int>(Utils::rndMinMax(0, 1));
  } while (!asks(positions[static_cast<size_t>(k)]));
  return k;
}

int Dobles::drawNumber() const {
  // No value fits, so the lowest one is used each time and its double goes past max_solution. With
  // [6:10], "x10" and 100, the number is 60.
  if (fittingHi_ < range_.ends.lo) return range_.ends.lo * range_.times;
  return Range::between(range_.ends.lo, fittingHi_, range_.times).draw();
}

void Dobles::nextQuestion() {
  // Counts the question about to start, so with 5 questions the sixth call ends the game.
  ++q_index;
  if (q_index > max_questions) {
    complete();
    return;
  }
  // Drawn before layout, which builds the question on it.
  sum_a = drawNumber();
  layout();
  if (q_index > 1) questionChanged();
}

engine::TextFieldPtr Dobles::slot(int p) const { return part<engine::TextField>("txt_sum_" + std::to_string(p)); }

void Dobles::askInSlot(int p, int shown) {
  // Remembered so that spokenSlot can name the asked number in place of this slot's text.
  asked_ = p;
  for (int s = 0; s < 2; ++s)
    if (auto f = slot(s)) f->setText(s == p ? "" : std::to_string(shown));
  auto box = part<engine::Container>("marco_num");
  auto asked = slot(p);
  if (box && asked) {
    box->x = asked->x - kBoxLeft;
    box->y = asked->y - kBoxUp;
  }
  if (auto typed = part<engine::TextField>("marco_num.txt_resultado")) typed->setText("");
}

std::optional<long long> Dobles::boxValue(const std::string& box) const {
  auto typed = part<engine::TextField>(box + ".txt_resultado");
  // Empty when the field is absent or its text starts with no number, which checkAnswer judges as
  // wrong; "07" counts as 7.
  return typed ? leadingNumber(typed->text()) : std::nullopt;
}

void Dobles::checkAnswer() {
  if (busy()) return;
  auto box = part("marco_num");
  auto value = boxValue("marco_num");
  if (value && *value == solution) judgeRight(box, [this] { nextQuestion(); });
  else judgeWrong(box);
}

void Dobles::openKeypad(const std::string& box) {
  if (completed()) return;
  auto typed = part<engine::TextField>(box + ".txt_resultado");
  if (!typed) return;
  // teclado changes only when a keypad was opened; otherwise it keeps the earlier one.
  if (auto pop = openPopKeypad(typed, kMaxDigits, [this] { checkAnswer(); })) teclado = pop;
}

std::string Dobles::spokenInstruction() const { return spokenParts({"txt_title"}); }

}  // namespace sumaventura
