/*
 * Builds each table as a row of cells inside tabla, seen through a mask, and slides the row left
 * under a fixed marker as the answers come right. sum_b holds one value per cell and t_index the
 * cell being asked; the expected answer, the field to fill and the spoken question all follow from
 * these together with kind, mode and position. A tap runs typeNumber(), the keypad calls
 * checkAnswer(), and a right answer goes to nextQuestion(), which slides on, renders a new table
 * or completes the game.
 */
#include "games/suma_tabla.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/timer.h"
#include "kit/hints.h"
#include "kit/images.h"
#include "kit/parameter_text.h"
#include "progress/stats_record.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr int kMostTables = 100;
// Cells 0 to 12 in a chain, before half mode adds more.
constexpr unsigned kChainEnd = 12;
// In half mode the header's word is smaller and lower than "+a".
constexpr double kMitadSize = 60, kMitadDrop = 30;

}  // namespace

SumaTabla::SumaTabla(const GameArgs& args) : Game(kSymbol, args) {
  readParameters(args.parameters);
  if (game_parameters.size() > 4 && game_parameters[4] == "0")
    if (auto recta = getChildByName("recta_numerica")) recta->visible = false;
  // Chain cells alternate number and operation, so a step covers two cells: avance 2 and 560 = 2 ×
  // 280. The marker starts over the first asked cell: cell 1 stands at 140 + 280 = 420, cell 2 at
  // 140 + 560 = 700.
  if (isChain()) {
    start_x = 140;
    scroll_dist = 560;
    avance = 2;
    marco_x = position == "1" ? 415 : 700;
    start_index = position == "1" ? 1 : 2;
    if (auto header = part("block_ini")) header->visible = false;
  } else {
    start_x = 420;
    marco_x = 415;
    scroll_dist = kCellWidth;
    avance = 1;
    start_index = 0;
    end_index = 9;
  }
  // Kept before half mode lowers the word, so that each new table is placed from the same height
  // instead of sinking further.
  if (auto ini = part<engine::TextField>("block_ini.txt_ini_0")) iniY_ = ini->y;
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);

  // The row, seen through its window, beneath the shadows; the marker over all.
  const engine::Rect w = window();
  tabla = std::make_shared<engine::Container>();
  tabla->name = "tabla";
  auto shade = part("sombra_corte");
  // Inserting at the shade's index puts the row just beneath it; without a shade the row goes on
  // top.
  addChildAt(tabla, shade ? getChildIndex(shade.get()) : numChildren());
  tabla_mask = std::make_shared<engine::Shape>(w, 0x000000);
  tabla_mask->name = "tabla_mask";
  addChild(tabla_mask);
  tabla->setMask(tabla_mask);
  if (shade) shade->x = w.x + w.width - shade->width();
  if (auto left = part("sombra_corte_b")) left->x = w.x;
  marco_ = part("marco_num");
  if (marco_) {
    // Raised after the row and its mask were added, as those would otherwise lie above it.
    setChildIndex(marco_.get(), numChildren() - 1);
    marcoTap_ = marco_->on(engine::kClick, [this] { typeNumber(); });
  }
  renderSuma();

  // Frame scripts run before the frame's callbacks: the hint waits for the
  // frame after the game's first.
  setUpFrame_ = engine::clock().frame();
  hintCheck_ = engine::onEnterFrame([this] {
    if (engine::clock().frame() <= setUpFrame_ + 1) return;
    // Disconnects itself, so the hint is tried once and not on every frame.
    hintCheck_.disconnect();
    showHelpTexto();
  });
}

void SumaTabla::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 5);
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 1, kMostTables));
  rangeA_ = p.range({1, "range A"}, Range::between(1, 10));
  // Read ahead of range B, because "alt" means a halving chain only when half mode is on.
  mode = p.flag(7, "mit") ? "mit" : "";
  const std::string second = p.field({2, "range B"}, "[0:9]");
  if (second == "alt") kind = mode == "mit" ? Kind::Halving : Kind::Addition;
  else if (second == "dbl") kind = Kind::Doubling;
  else rangeB_ = p.range({2, "range B"}, Range::between(0, 9));
  position = p.text({3, "position"}, "0", {"0", "1"});
  if (position == "1" && (kind == Kind::Doubling || kind == Kind::Halving)) {
    // Their operation cells hold no number a child could find.
    p.warn({3, "position"}, "\"1\" would ask the operations of a doubling or half chain", "\"0\"");
    position = "0";
  }
  // Needs kind, which sets the limit, and so comes after range B is read.
  boundChainStart(p);
  max_solution = p.number({5, "max_solution"}, max_solution, 0, kLargestRangeEnd);
  allow_repeat = !p.flag(6, "nr");
  game_parameters = p.fields();
  if (kind == Kind::Column) {
    // max_solution limits a + b, which half mode does not ask for.
    const int most = mode == "mit" ? kLargestRangeEnd : std::min(max_solution, kLargestAnswer);
    operands_ = OperandDraw(kType, rangeA_, rangeB_, Operation::Addition, most);
  }
}

void SumaTabla::boundChainStart(const Parameters& p) {
  if (rangeA_.kind != Range::Kind::Draw) return;
  // An addition chain adds seven numbers of range A; a half chain never
  // goes above its start and one more.
  const int top = kind == Kind::Addition ? kLargestAnswer / 7 : kind == Kind::Halving ? kLargestAnswer - 1 : 0;
  // A top of 0 means column or doubling, which are not bounded here.
  if (top == 0 || rangeA_.most() <= top) return;
  // The limit is on the multiplied number. An addition chain allows 999 / 7 = 142, since seven
  // times 142 is 994; with "x10" hi becomes 14, so numbers reach 140.
  rangeA_.ends.hi = top / rangeA_.times;
  rangeA_.ends.lo = std::min(rangeA_.ends.lo, rangeA_.ends.hi);
  p.warn({1, "range A"}, "takes the chain past what three digits type", rangeA_.text());
}

int SumaTabla::generateNumber(const Range& range) const { return range.draw(); }

bool SumaTabla::checkRepeat(int value) const {
  // In a chain sum_b also holds the start and the running totals, so a number equal to one of
  // those counts as used.
  return !allow_repeat && std::find(sum_b.begin(), sum_b.end(), value) != sum_b.end();
}

// Tries for a new number first, then for one that merely satisfies `takes`. Once "nr" has run dry,
// repeatsNow_ skips the first try until renderSuma() clears it. An empty result means the second
// try failed too, and the caller must supply a value.
std::optional<int> SumaTabla::drawFresh(const Range& range, const std::function<bool(int)>& takes, int repeated) {
  if (!repeatsNow_) {
    if (auto v = range.drawWhere([&](int n) { return takes(n) && !checkRepeat(n); }, repeated)) return v;
    if (!allow_repeat) {
      warnOnce("no new number is left in " + range.text() + "; numbers repeat for the rest of the table");
      repeatsNow_ = true;
    }
  }
  return range.drawWhere(takes, repeated);
}

void SumaTabla::drawA() {
  switch (kind) {
    case Kind::Column:
      sum_a = operands_.next().a;
      // b % a and b / a follow from this number, so 0 must never reach them.
      if (mode == "mit" && sum_a == 0) {
        warnOnce("half mode divides by a; an a of 0 is read as 2");
        sum_a = 2;
      }
      break;
    case Kind::Doubling:
      // From above 50 the first double is hidden already.
      if (auto a = rangeA_.drawWhere([](int n) { return 2 * n <= kDoublingTop; })) {
        sum_a = *a;
      } else {
        warnOnce("a doubling chain from " + rangeA_.text() + " passes 100 at once; starting from 50");
        // 50 leaves one question: its double, 100, is the last number allowed.
        sum_a = kDoublingTop / 2;
      }
      break;
    default: sum_a = generateNumber(rangeA_);
  }
}

void SumaTabla::renderSuma() {
  if (marco_) {
    marco_->visible = true;
    marco_->x = marco_x;
    marco_->y = kMarkerY[position == "1" ? 1 : 0];
  }
  if (auto shade = part("sombra_corte")) shade->visible = true;
  if (auto left = part("sombra_corte_b")) left->visible = false;
  tabla->removeChildren();
  // Undoes the slides of the table before.
  tabla->x = 0;
  t_index = start_index;
  repeatsNow_ = false;
  // a must be known before the cells: it decides which b a column accepts and starts the chain.
  drawA();
  sum_b.clear();
  if (isChain()) renderChain();
  else renderColumn();
  // A doubling chain builds cells past its end, and these are hidden. From 3 it runs 3, 6, 12, 24,
  // 48, 96, 192, so end_index is 10 and cells 11 and 12 disappear.
  for (unsigned i = end_index + 1; i < sum_b.size(); ++i)
    if (auto cell = bloque(i)) cell->visible = false;
}

void SumaTabla::renderColumn() {
  const bool half = mode == "mit";
  if (auto ini = part<engine::TextField>("block_ini.txt_ini_0")) {
    engine::TextFormat format = ini->format();
    if (half) {
      format.size = kMitadSize;
      ini->setFormat(format);
      ini->y = iniY_ + kMitadDrop;
      ini->setText("MITAD");
    } else {
      ini->setText("+" + std::to_string(sum_a));
    }
  }
  if (auto ini = part<engine::TextField>("block_ini.txt_ini_1")) ini->setText("");

  const int a = sum_a;
  const int most = std::min(max_solution, kLargestAnswer);
  // Every cell asks a whole number that three digits type.
  auto admissible = [&](int b) {
    // The division must leave no remainder: with a = 2, 8 passes and 7 does not.
    if (half && (b % 2 != 0 || b % a != 0)) return false;
    // Here b is the given sum and b - a the answer, so b may not be below a: for a = 7, 9 asks 2
    // and 5 is refused.
    if (position == "1") return b >= a && b - a <= kLargestAnswer;
    return half ? b / a <= kLargestAnswer : a + b <= most;
  };
  for (unsigned i = 0; i <= end_index; ++i) {
    auto b = drawFresh(rangeB_, admissible, a);
    if (!b) {
      // Half mode falls back to 2a, which a divides evenly; position "1" to a, whose answer is 0;
      // the plain table to 0, whose answer is a.
      const int used = half ? 2 * a : position == "1" ? a : 0;
      warnOnce("no number of " + rangeB_.text() + " fits the table of " + std::to_string(a) + "; using " +
                          std::to_string(used));
      b = used;
    }
    // Stored before the cell is made, so sum_b keeps its indexes even if the clip is missing.
    sum_b.push_back(*b);
    auto cell = addCell(i);
    if (!cell) continue;
    // The given number takes the field that answerField() does not choose.
    auto given = cell->getChild<engine::TextField>(position == "1" ? "txt_num_0" : "txt_num_1");
    if (position == "1") cell->gotoAndStop("pos_1");
    if (given) given->setText(std::to_string(*b));
    if (auto asked = answerField(i)) asked->setText("");
  }
}

void SumaTabla::renderChain() {
  // Set afresh, because the chain of the table before may have moved it.
  end_index = kChainEnd;
  // The bound is read again on each pass, as a halving chain may push end_index out during the
  // loop. The max keeps the loop going to cell 12 when a doubling chain pulls it in.
  for (unsigned i = 0; i <= std::max(kChainEnd, end_index); ++i) {
    int v = 0;
    std::string operation;
    if (i == 0) {
      v = sum_a;
    } else if (i % 2 == 1) {
      if (kind == Kind::Halving) {
        // The stored step doubles as a code: 2 means halve and 1 means add one. spokenQuestion()
        // relies on this.
        v = sum_b[i - 1] % 2 == 0 ? 2 : 1;
        operation = v == 2 ? "/2" : "+1";
      } else {
        v = drawFresh(rangeA_, [](int) { return true; }).value_or(0);
        operation = kind == Kind::Doubling ? "x2" : "+" + std::to_string(v);
      }
    } else {
      const int before = sum_b[i - 2];
      if (kind == Kind::Doubling) {
        v = 2 * before;
        // The chain ends at the number before the first one above 100. Later values only grow, and
        // the second test keeps them from moving the end out again.
        if (v > kDoublingTop && i - 2 < end_index) end_index = i - 2;
      } else if (kind == Kind::Halving) {
        v = before % 2 == 0 ? before / 2 : before + 1;
        // Two more cells are added while the end cell is above 1. From 20 the numbers are 20, 10,
        // 5, 6, 3, 4, 2, so cell 12 holds 2, end_index becomes 14 and cell 14 holds 1.
        if (v > 1 && i == end_index) end_index += 2;
      } else {
        v = before + sum_b[i - 1];
      }
    }
    sum_b.push_back(v);
    auto cell = addCell(i);
    if (!cell) continue;
    auto number = cell->getChild<engine::TextField>("txt_num_0");
    auto shown = cell->getChild<engine::TextField>("txt_num_1");
    if (i % 2 == 1) {
      cell->gotoAndStop("pos_1");
      if (shown) shown->setText(position == "1" ? "" : operation);
      if (number) number->setText("");
    } else {
      // Cell 0 shows its number even in position "0": the chain starts from it and asking begins
      // at cell 2.
      if (number) number->setText(position == "0" && i >= 2 ? "" : std::to_string(v));
      if (shown) shown->setText("");
    }
  }
}

engine::ClipPtr SumaTabla::addCell(unsigned i) {
  auto cell = std::dynamic_pointer_cast<engine::Clip>(Images::getImage("SumaTabla_Bloque"));
  if (!cell) {
    warnOnce("the library has no clip SumaTabla_Bloque");
    return nullptr;
  }
  // bloque() finds cells by this name.
  cell->name = "bloque_" + std::to_string(i);
  cell->x = start_x + kCellWidth * i;
  cell->y = kCellY;
  cell->gotoAndStop("pos_0");
  tabla->addChild(cell);
  return cell;
}

engine::Rect SumaTabla::window() const {
  // Four cells of 280 fit in the chain's window and three in the column's, which starts further
  // right to leave room for the header.
  if (isChain()) return {140, kCellY, 1120, kWindowHeight};
  return {415, kCellY, 840, kWindowHeight};
}

engine::ClipPtr SumaTabla::bloque(unsigned i) const {
  return tabla ? tabla->getChild<engine::Clip>("bloque_" + std::to_string(i)) : nullptr;
}

engine::TextFieldPtr SumaTabla::answerField(unsigned i) const {
  auto cell = bloque(i);
  return cell ? cell->getChild<engine::TextField>(position == "1" ? "txt_num_1" : "txt_num_0") : nullptr;
}

void SumaTabla::warnOnce(const std::string& text) {
  // insert() reports whether the text is new. Texts that differ in a number, such as the table of
  // 3 and that of 4, are each logged.
  if (warned_.insert(text).second) engine::logWarning(kType, text);
}

std::shared_ptr<TeclaPop> SumaTabla::popUp() const { return getChild<TeclaPop>("teclapop"); }

void SumaTabla::showHelpTexto() {
  auto* hints = Hints::of(*this);
  if (!hints || hints->seen(keys::kHelpSumaTabla) || !marco_) return;
  hints->showHelpTexto(localToGlobal({marco_->x, marco_->y}));
}

void SumaTabla::typeNumber() {
  // Runs before the checks below, so even a tap that opens no keypad closes the hint and records
  // it.
  if (auto* hints = Hints::of(*this)) {
    hints->closeHelpTexto();
    hints->saveStatHelpTexto(keys::kHelpSumaTabla);
  }
  if (busy() || sliding() || popUp()) return;
  auto field = answerField(t_index);
  if (!field) return;
  if (auto pop = openPopKeypad(field, kDigits, [this] { checkAnswer(); })) teclado = pop;
}

int SumaTabla::expected() const {
  if (t_index >= sum_b.size()) return 0;
  const int b = sum_b[t_index];
  // A chain cell already stores its own answer. In a column, a = 7 and b = 9 give 2 in position
  // "1" and 16 in the plain table.
  if (isChain()) return b;
  if (position == "1") return b - sum_a;
  return mode == "mit" ? b / sum_a : sum_a + b;
}

void SumaTabla::checkAnswer() {
  if (busy()) return;
  auto field = answerField(t_index);
  auto cell = bloque(t_index);
  auto typed = field ? leadingNumber(field->text()) : std::nullopt;
  // An operation written by the child reads as one; an empty entry stays empty.
  if (field && isChain() && position == "1") field->setText(typed ? "+" + std::to_string(*typed) : "");
  // An empty entry is judged wrong as well.
  if (!typed || *typed != expected()) {
    judgeWrong(cell);
    return;
  }
  // Stays hidden during the slide; showMarker() or the next renderSuma() brings it back.
  if (marco_) marco_->visible = false;
  judgeRight(cell, [this] { nextQuestion(); }, Then::AfterCue, RightCue::Burst,
             isChain() ? Target::ShownAtOnce : Target::ShownAfterCue);
}

void SumaTabla::nextQuestion() {
  // An answered chain cell stays in the row and passes under the left shade, while an answered
  // column cell is removed.
  if (isChain()) {
    if (auto left = part("sombra_corte_b")) left->visible = true;
  } else if (auto cell = bloque(t_index)) {
    tabla->removeChild(cell.get());
  }
  t_index += avance;
  if (t_index <= end_index) {
    tween_x = engine::Tween::create(tabla, "x", engine::Ease::QuadInOut, tabla->x, tabla->x - scroll_dist,
                                    kSlideSeconds);
    slid_ = tween_x->on(engine::kMotionFinish, [this] { showMarker(); });
    questionChanged();
    return;
  }
  // q_index counts finished tables, and renderSuma() puts t_index back to the start for the next
  // one.
  if (++q_index < max_questions) {
    renderSuma();
    questionChanged();
    return;
  }
  complete();
}

void SumaTabla::showMarker() {
  if (marco_) marco_->visible = true;
  // Nothing more waits on the right. In a column that is from cell 7 on, when cells 7, 8 and 9
  // fill the window.
  const bool last = isChain() ? t_index >= end_index : t_index > 6;
  if (auto shade = part("sombra_corte"); shade && last) shade->visible = false;
}

std::string SumaTabla::spokenInstruction() const { return spokenParts({"txt_title"}); }

// The marked cell's operation, from the header or the chain before it.
std::string SumaTabla::spokenQuestion() const {
  if (t_index >= sum_b.size()) return "";
  const std::string equalsAsked = " es igual a ¿cuánto?";
  const int b = sum_b[t_index];
  if (!isChain()) {
    if (mode == "mit") return "La mitad de " + spokenNumber(b) + " es ¿cuánto?";
    if (position == "1") return "¿Cuánto más " + spokenNumber(sum_a) + " es igual a " + spokenNumber(b) + "?";
    return spokenOperation(b, '+', sum_a) + equalsAsked;
  }
  if (t_index % 2 == 1) {
    // The step between two numbers is asked.
    const int from = sum_b[t_index - 1], to = t_index + 1 < sum_b.size() ? sum_b[t_index + 1] : b;
    if (kind == Kind::Addition) return spokenNumber(from) + " más ¿cuánto? es igual a " + spokenNumber(to);
    return "¿Qué hay que hacer para ir de " + spokenNumber(from) + " a " + spokenNumber(to) + "?";
  }
  // Cell 0 has no cells before it, and the unsigned t_index - 2 would wrap round.
  if (t_index < 2) return spokenNumber(b);
  const int before = sum_b[t_index - 2], step = sum_b[t_index - 1];
  if (kind == Kind::Doubling) return spokenOperation(before, 'x', 2) + equalsAsked;
  if (kind == Kind::Halving && step == 2) return "La mitad de " + spokenNumber(before) + " es ¿cuánto?";
  // Also speaks the +1 step of a halving chain, where step is 1.
  return spokenOperation(before, '+', step) + equalsAsked;
}

}  // namespace sumaventura
