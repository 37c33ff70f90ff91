/*
 * Runs tables in which a number is completed to the next whole ten. renderSuma lays a solved
 * example above the rows and draws a number for each; rowIsRight recomputes the answer from the
 * number on show, and nextQuestion moves down the rows, then to a new table, then to the end. The
 * rows' text fields are themselves the record of what was asked, so no separate list of numbers is
 * kept.
 */
#include "games/resta_tabla.h"

#include "engine/input/input.h"
#include "kit/hints.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr int kMostTables = 100;

}  // namespace

RestaTabla::RestaTabla(const GameArgs& args)
    : StepTable(kSymbol, args, {start_y, start_y + scroll_dist, {1, 2}, 1}) {
  Parameters p(kType, args.parameters, 2);
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 1, kMostTables));
  range_ = p.range({1, "range"}, Range::between(10, 80));
  readRows(p, {3, "max_rows"});
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);
  if (auto button = part("btn_tabla100")) {
    button->visible = true;
    tablaTap_ = button->on(engine::kClick, [this] { showTabla100(); });
  }
  renderSuma();
}

void RestaTabla::renderSuma() {
  resetTable();
  if (auto example = addRow("RestaTabla_BloqueIni", "bloque_example", start_y)) {
    int n = range_.draw();
    // Drawing 37 shows 37, 40 and 3. A whole ten such as 30 shows 30, 40 and 10, so the difference
    // is not 0.
    const int shown[3] = {n, nextTen(n), nextTen(n) - n};
    for (int k = 0; k < 3; ++k)
      if (auto f = example->getChild<engine::TextField>("txt_num_" + std::to_string(k)))
        f->setText(std::to_string(shown[k]));
  }
  for (unsigned i = 0; i < max_rows; ++i) {
    // The example takes the place at start_y, so row 0 starts one step lower.
    addRow("RestaTabla_Bloque", "bloque_" + std::to_string(i), start_y + scroll_dist * (i + 1));
    if (auto f = rowField(i, 0)) f->setText(std::to_string(range_.draw()));
  }
}

bool RestaTabla::rowIsRight() const {
  auto n = valueOf(rowField(current_row, 0));
  auto t = valueOf(rowField(current_row, 1));
  auto d = valueOf(rowField(current_row, 2));
  // The three values are tested before they are read, so a row with a blank cell is wrong.
  return n && t && d && *t == nextTen(*n) && *d == *t - *n;
}

void RestaTabla::nextQuestion() {
  // q_index counts tables, not rows, so it stays put while there are rows left to slide to.
  if (current_row < end_index) {
    scrollDown();
    questionChanged();
    return;
  }
  // With 2 tables, q_index goes from 0 to 1 after the first, and finishing the second completes
  // the game.
  if (q_index + 1 < max_questions) {
    ++q_index;
    clean();
    renderSuma();
    questionChanged();
  } else {
    complete();
  }
}

void RestaTabla::showTabla100() {
  if (auto* hints = Hints::of(*this)) hints->closeHelpTabla();
  // A table already on screen is left as it is, so repeated taps do not stack copies.
  if (getChildByName(TablaPop::kName)) return;
  auto pop = TablaPop::create(std::static_pointer_cast<engine::Container>(self()));
  addChild(pop);
  // The weak pointer lets the table go once the display list drops it.
  tabla100 = pop;
}

std::string RestaTabla::spokenInstruction() const { return spokenParts({"txt_title", "txt_consigna"}); }

// The current row's number, and what it asks of it.
std::string RestaTabla::spokenQuestion() const {
  auto n = valueOf(rowField(current_row, 0));
  return n ? spokenNumber(*n) + ": ¿cuál es la decena siguiente y cuánto falta?" : "";
}

}  // namespace sumaventura
