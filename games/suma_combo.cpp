/*
 * Shows an addition with one number missing and has the child write the whole of it, all three
 * numbers, on a line of boxes below. nextQuestion draws the operands and renderSuma lays out both
 * lines; a tap on a box opens the keypad through typeNumber, and checkAnswer waits until the three
 * boxes are filled. The index j runs through all of it: 0 and 1 are the operands, 2 the sum. sum_a
 * and sum_b are the shared state that layout, judging and the spoken question read.
 */
#include "games/suma_combo.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/time/timer.h"
#include "kit/hints.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr unsigned kDigits = 2;
// The largest sum two digits hold.
constexpr int kLargestSum = 99;
constexpr int kMostQuestions = 100;
// The operation line starts here, its items this far apart.
constexpr double kLineStart = 40, kGap = 15;
constexpr unsigned kPictureGap = 15;
constexpr double kPictureScale = 0.6;

// Builds the name of a part from its box index, so place("btn_num_", 2) is "btn_num_2".
std::string place(const char* prefix, int j) { return prefix + std::to_string(j); }

}  // namespace

SumaCombo::SumaCombo(const GameArgs& args) : Game(kSymbol, args) {
  readParameters(args.parameters);
  gotoAndStop(1);
  if (game_parameters[4] == "0")
    if (auto recta = part("recta_numerica")) recta->visible = false;
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);
  for (int j = 0; j < 3; ++j)
    if (auto btn = part(place("btn_num_", j))) taps_ += btn->on(engine::kClick, [this, j] { typeNumber(j); });
  // Only once the game stands in its screen can it reach the hints.
  firstFrame_ = engine::onEnterFrame([this] {
    firstFrame_.disconnect();
    offerHint();
  });
  nextQuestion();
}

void SumaCombo::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 5);
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 1, kMostQuestions));
  Range first = p.range({1, "first operand"}, Range::between(0, 0), 0, kLargestSum);
  Range second = p.range({2, "second operand"}, Range::between(0, 0), 0, kLargestSum);
  positions = PositionsCode(p, {3, "positions"});
  std::string line = p.field({4, "number_line"}, "1");
  // The boxes hold two digits: no sum may need a third.
  Field most{5, "max_solution"};
  if (!p.has(most.index)) p.warn(most, "is missing and two digits hold no sum above 99", "99");
  max_solution = p.number(most, kLargestSum, 0, kLargestRangeEnd);
  // A configured 150 is logged and cut to 99 before operands_ is built, so the draw is given the
  // reduced limit.
  if (max_solution > kLargestSum) {
    p.warn(most, engine::format("%d is above 99, more than two digits hold", max_solution), "99");
    max_solution = kLargestSum;
  }
  operands_ = OperandDraw(kType, first, second, Operation::Addition, max_solution);
  game_parameters = p.fields();
  // The list may be shorter than five, so it is lengthened before entry 4 is written. The
  // constructor reads that entry, default included, to decide on the number line.
  game_parameters.resize(std::max<size_t>(game_parameters.size(), 5));
  game_parameters[4] = line;
}

// Points at the top right corner of the middle box, in global coordinates. Nothing happens without
// hints, without that box or once the flag is marked as seen.
void SumaCombo::offerHint() {
  auto* hints = Hints::of(*this);
  auto box = part(place("marco_num_", 1));
  if (!hints || !box || hints->seen(kHelpFlag)) return;
  hints->showHelpTextoR(localToGlobal({box->x + box->width(), box->y}));
}

void SumaCombo::nextQuestion() {
  ++q_index;
  if (q_index > max_questions) {
    complete();
    return;
  }
  auto pair = operands_.next();
  sum_a = pair.a;
  sum_b = pair.b;
  renderSuma();
  if (q_index > 1) questionChanged();
}

void SumaCombo::renderSuma() {
  // The last question's pictures are taken out by name; left in, they would stay on screen beside
  // new ones bearing the same names.
  for (int j = 0; j < 3; ++j) {
    if (auto f = part<engine::TextField>(place("txt_sum_", j))) f->setText("");
    if (auto f = number(j)) f->setText("");
    if (auto old = getChildByName(place("img_", j))) removeChild(old.get());
  }
  auto box = answerBox();
  if (auto typed = part<engine::TextField>("marco_num.txt_resultado")) typed->setText("");

  const int k = positions.draw();
  asked_ = k;
  const int values[3] = {sum_a, sum_b, sum_a + sum_b};
  solution = values[k];
  const engine::Rect frame = answerFrame();
  const engine::NodePtr signs[2] = {part("txt_signo"), part("txt_igual")};

  // The operation line, left to right; bx[j] is where box j of the writing
  // line goes.
  double x = kLineStart, bx[3] = {x, x, x};
  for (int j = 0; j < 3; ++j) {
    double right = x;
    auto field = part<engine::TextField>(place("txt_sum_", j));
    if (j == k) {
      // The box's origin need not be its frame's left edge, so their distance is kept. With the
      // box at 300 and its frame at 290, an x of 40 puts the box at 50 and the frame at 40.
      if (box) box->x = x + (box->x - frame.x);
      bx[j] = x;
      right = x + frame.width;
    } else if (positions.pictured(j)) {
      auto picture = Utils::numToMc(values[j], "palillos", frame.width, kPictureGap, kPictureScale);
      picture->name = place("img_", j);
      picture->x = x;
      if (field) picture->y = field->y + (frame.height - picture->height()) / 2;
      addChild(picture);
      const double w = picture->width();
      // Centred under a wider picture, left-aligned under a narrower one.
      bx[j] = std::max(x, x + (w - frame.width) / 2);
      right = x + std::max(w, frame.width);
    } else if (field) {
      field->x = x;
      field->setText(std::to_string(values[j]));
      // The written number sits kGap inside its box, so starting the box kGap to the left puts the
      // typed digits exactly under the printed ones.
      bx[j] = x - kGap;
      right = x + field->width();
    }
    // x moves on past the sign with a gap on each side: an item ending at 100 puts the sign at
    // 115, and a sign 30 wide starts the next item at 160.
    if (j < 2 && signs[j]) {
      signs[j]->x = right + kGap;
      x = signs[j]->x + signs[j]->width() + kGap;
    } else {
      x = right + kGap;
    }
  }

  // The writing line under it.
  for (int j = 0; j < 3; ++j) {
    for (const char* prefix : {"marco_num_", "btn_num_"})
      if (auto node = part(place(prefix, j))) node->x = bx[j];
    if (auto f = number(j)) f->x = bx[j] + kGap;
  }
  const char* under[2] = {"txt_signo_b", "txt_igual_b"};
  for (int s = 0; s < 2; ++s)
    if (auto sign = part(under[s]); sign && signs[s]) sign->x = signs[s]->x;

  // The tap areas above the pictures just added, the first on top; an open
  // pop-up stays above them all, or they would take its keys' taps.
  for (int j = 2; j >= 0; --j)
    if (auto btn = part(place("btn_num_", j))) addChild(btn);
  if (auto pop = getChildByName("teclapop")) addChild(pop);
}

void SumaCombo::typeNumber(int j) {
  // Opening a keypad also closes the hint and saves the flag that offerHint checks.
  if (auto* hints = Hints::of(*this)) {
    hints->closeHelpTextoR();
    hints->saveStatHelpTexto(kHelpFlag);
  }
  if (auto pop = openPopKeypad(number(j), kDigits, [this] { checkAnswer(); })) teclado = pop;
}

void SumaCombo::checkAnswer() {
  if (busy()) return;
  std::string texts[3];
  for (int j = 0; j < 3; ++j) {
    auto f = number(j);
    texts[j] = f ? f->text() : "";
    if (texts[j].empty()) return;  // judged only once all three are written
  }
  if (auto typed = part<engine::TextField>("marco_num.txt_resultado")) typed->setText(texts[2]);
  // Each box is held to its own number, not just to a correct sum: for 3 + 4 = 7, writing 4, 3 and
  // 7 is wrong. An entry without a leading number is wrong too.
  const int expected[3] = {sum_a, sum_b, sum_a + sum_b};
  bool right = true;
  for (int j = 0; j < 3; ++j) {
    auto n = leadingNumber(texts[j]);
    right = right && n && *n == expected[j];
  }
  // The cue plays over the sum's tap area, whichever box holds the mistake.
  auto target = part(place("btn_num_", 2));
  if (right) judgeRight(target, [this] { nextQuestion(); });
  else judgeWrong(target);
}

engine::TextFieldPtr SumaCombo::number(int j) const { return part<engine::TextField>(place("txt_num_", j)); }

engine::ContainerPtr SumaCombo::answerBox() const { return part<engine::Container>("marco_num"); }

engine::Rect SumaCombo::answerFrame() const {
  auto box = answerBox();
  return box ? Utils::boxFrame(*box, this) : engine::Rect{};
}

std::string SumaCombo::spokenInstruction() const { return spokenParts({"txt_title"}); }

// The operation line: the sticks are counted, not read.
std::string SumaCombo::spokenQuestion() const {
  // asked_ and positions still hold what renderSuma last drew, so the spoken line leaves out the
  // same number as the screen.
  const int values[3] = {sum_a, sum_b, sum_a + sum_b};
  std::string shown[3];
  for (int j = 0; j < 3; ++j)
    shown[j] = j == asked_ ? kAsked : positions.pictured(j) ? "estos palillos" : std::to_string(values[j]);
  return speakable(shown[0] + " + " + shown[1] + " = " + shown[2]);
}

}  // namespace sumaventura
