/*
 * Runs the step tables for adding and subtracting, where one operation is worked down over several
 * rows. renderSuma draws the operands, fills the header and adds blank rows; rowsRight replays the
 * rows from the header down, and nextQuestion either slides to another row or starts another
 * table. The sign held in operation_ is what tells the two games apart in the header, the check
 * and the end value.
 */
#include "games/proto_tabla.h"

#include "engine/input/input.h"
#include "kit/effect.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr int kMostOperations = 100;

}  // namespace

ProtoTabla::ProtoTabla(std::string_view type, std::string_view symbol, const GameArgs& args, Operation operation)
    : StepTable(symbol, args, {start_y - scroll_dist, start_y, {0, 1, 2}, 2}), operation_(operation) {
  Parameters p(type, args.parameters, 3);
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 1, kMostOperations));
  Range a = p.range({1, "first number"}, Range::between(10, 50));
  Range b = p.range({2, "second number"}, Range::between(10, 50));
  readRows(p, {3, "max_rows"});
  // Subtraction does not read this field and keeps the default limit.
  if (operation == Operation::Addition) max_solution = p.number({4, "max_solution"}, max_solution, 0, kLargestRangeEnd);
  // The draw needs both ranges and the limit, so it is set up after they are read and before
  // renderSuma takes the first pair from it.
  operands_ = OperandDraw(type, a, b, operation, max_solution);
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);
  // The hundred table is no help here: neither it nor its hint ever shows.
  if (auto button = part("btn_tabla100")) button->visible = false;
  slideBy("btn_up", false);
  slideBy("btn_down", true);
  renderSuma();
}

void ProtoTabla::slideBy(const std::string& name, bool down) {
  auto button = part(name);
  if (!button) return;
  // The handler belongs to the button's own tap, so it holds the button weakly; a shared pointer
  // there would make the button keep itself alive.
  buttons_ += button->on(engine::kClick, [this, down, b = std::weak_ptr<engine::Node>(button)] {
    // While the pop-up keypad is open its row stays the current one.
    if (busy() || scrolling || getChildByName("teclapop")) return;
    if (auto shown = b.lock()) Effect::create(shown)->clickEffect();
    if (down) scrollDown();
    else scrollUp();
  });
}

void ProtoTabla::renderSuma() {
  resetTable();
  Operands pair = operands_.next();
  sum_a = pair.a;
  sum_b = pair.b;
  if (auto f = part<engine::TextField>("block_ini.txt_ini_0")) f->setText("");
  if (auto f = part<engine::TextField>("block_ini.txt_ini_1")) f->setText(std::to_string(sum_a));
  if (auto f = part<engine::TextField>("block_ini.txt_ini_2"))
    f->setText((operation_ == Operation::Addition ? "+" : "-") + std::to_string(sum_b));
  for (unsigned i = 0; i < max_rows; ++i)
    addRow("ProtoSuma_Bloque", "bloque_" + std::to_string(i), start_y + scroll_dist * i);
  // The first table is drawn from the constructor with q_index still 0 and is not announced as a
  // change.
  if (q_index > 0) questionChanged();
}

bool ProtoTabla::rowsRight(unsigned upTo) const {
  int p1 = sum_a, p2 = sum_b;
  // For 38 + 25, a row of 2, 40, 23 agrees with the header, and a next row of 23, 63, 0 ends it.
  // For 63 - 25, a row of 5 leaves 58 and 20. A blank cell in any row checked makes the whole
  // check fail.
  for (unsigned r = 0; r <= upTo; ++r) {
    auto x = valueOf(rowField(r, 0)), t1 = valueOf(rowField(r, 1)), t2 = valueOf(rowField(r, 2));
    if (!x || !t1 || !t2) return false;
    int first = operation_ == Operation::Addition ? p1 + *x : p1 - *x;
    if (*t1 != first || *t2 != p2 - *x) return false;
    // The row's own results become the starting pair for the row below.
    p1 = *t1;
    p2 = *t2;
  }
  return true;
}

void ProtoTabla::nextQuestion() {
  // The first column is enough to tell the end: in rows that agree, the sum (or the difference) of
  // the two columns stays the same, so reaching endValue leaves 0 in the second. An empty cell
  // does not compare equal.
  if (valueOf(rowField(current_row, 1)) == endValue()) {
    ++q_index;
    if (q_index < max_questions) {
      clean();
      renderSuma();
    } else {
      complete();
    }
    return;
  }
  // On the last row the game stays until that row is rewritten to solve it.
  scrollDown();
}

std::string ProtoTabla::spokenInstruction() const { return spokenParts({"txt_title", "txt_consigna"}); }

std::string ProtoTabla::spokenQuestion() const {
  return spokenOperation(sum_a, operation_ == Operation::Addition ? '+' : '-', sum_b);
}

}  // namespace sumaventura
