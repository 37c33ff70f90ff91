/*
 * Keeps a stack of rows behind a fixed mask and lets one of them, current_row, take input. A
 * derived game fills the stack through addRow and supplies rowIsRight and nextQuestion; a marker
 * tap goes through typeNumber to the pop-up keypad, whose callback runs checkAnswer. The shadows
 * depend on current_row and end_index, so readRows belongs before resetTable, which sets them for
 * row 0.
 */
#include "games/step_table.h"

#include <algorithm>

#include "engine/display/shape.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "kit/images.h"
#include "kit/parameter_text.h"

namespace sumaventura {

StepTable::StepTable(std::string_view symbol, const GameArgs& args, Layout layout)
    : Game(symbol, args), tabla(std::make_shared<engine::Container>()), layout_(std::move(layout)) {
  tabla->name = "tabla";
  tabla->mouseEnabled = tabla->mouseChildren = false;
  auto window = std::make_shared<engine::Shape>(
      engine::Rect{kRowX, layout_.windowY, kWindowWidth, kWindowHeight}, 0xFFFFFF);
  window->name = "tabla_mask";
  window_ = window;
  // The rows go under the markers and the shadows.
  int below = numChildren();
  for (int k : layout_.markers)
    if (auto m = getChildByName("marco_num_" + std::to_string(k))) below = std::min(below, getChildIndex(m.get()));
  for (const char* s : {"sombra_corte", "sombra_corte_b"})
    if (auto n = getChildByName(s)) below = std::min(below, getChildIndex(n.get()));
  // Both go in at the same index, so the window pushes the rows up by one: window at below, tabla
  // at below + 1. That leaves below + 2 for cueSpot_, over the rows but still under the markers
  // and shadows.
  addChildAt(tabla, below);
  addChildAt(window, below);
  tabla->setMask(window);
  cueSpot_ = std::make_shared<engine::Shape>(engine::Rect{}, 0xFFFFFF, 0.0);
  cueSpot_->name = "cue_spot";
  cueSpot_->mouseEnabled = false;
  addChildAt(cueSpot_, below + 2);

  for (int k : layout_.markers)
    if (auto m = part("marco_num_" + std::to_string(k))) taps_ += m->on(engine::kClick, [this, k] { typeNumber(k); });
}

void StepTable::readRows(const Parameters& p, Field f) {
  int rows = p.number(f, kDefaultRows, -kLargestRangeEnd, kMostRows);
  // The lower limit passed above is negative so that a count below 1 can be logged and replaced
  // here. With at least one row, max_rows - 1 cannot wrap round.
  if (rows < 1) {
    p.warn(f, std::to_string(rows) + " leaves no row to fill", std::to_string(kDefaultRows));
    rows = kDefaultRows;
  }
  max_rows = static_cast<unsigned>(rows);
  end_index = max_rows - 1;
}

engine::ContainerPtr StepTable::addRow(const std::string& symbol, const std::string& name, double y) {
  auto block = std::dynamic_pointer_cast<engine::Container>(Images::getImage(symbol));
  if (!block) return nullptr;
  block->name = name;
  block->x = kRowX;
  block->y = y;
  tabla->addChild(block);
  return block;
}

// Rows are found by name, so addRow must have been given "bloque_" plus the index. Otherwise this
// is null, which rowField and valueOf pass on as no field and no value.
engine::ContainerPtr StepTable::row(unsigned index) const {
  return tabla->getChild<engine::Container>("bloque_" + std::to_string(index));
}

engine::TextFieldPtr StepTable::rowField(unsigned index, int k) const {
  auto r = row(index);
  return r ? r->getChild<engine::TextField>("txt_num_" + std::to_string(k)) : nullptr;
}

std::optional<int> StepTable::valueOf(const engine::TextFieldPtr& field) {
  auto n = field ? leadingNumber(field->text()) : std::nullopt;
  if (!n) return std::nullopt;
  return static_cast<int>(*n);
}

void StepTable::resetTable() {
  for (int k : layout_.markers)
    if (auto m = getChildByName("marco_num_" + std::to_string(k))) m->visible = true;
  // A slide cut short must neither move the rows again nor report its end, so scrolling is cleared
  // by hand below.
  if (tween_y_) tween_y_->stop();
  slid_.disconnect();
  scrolling = false;
  tabla->y = 0;
  current_row = 0;
  showShadows();
}

void StepTable::clean() { tabla->removeChildren(); }

void StepTable::typeNumber(int k) {
  if (busy() || scrolling) return;
  auto field = rowField(current_row, k);
  if (!field) return;
  if (auto pop = openPopKeypad(field, kDigits, [this] { checkAnswer(); })) teclado = pop;
}

void StepTable::checkAnswer() {
  if (busy()) return;
  for (int k : layout_.markers)
    if (!valueOf(rowField(current_row, k))) return;
  if (rowIsRight()) judgeRight(cueSpot(), [this] { nextQuestion(); });
  else judgeWrong(cueSpot());
}

engine::NodePtr StepTable::cueSpot() {
  auto r = row(current_row);
  // The row's rectangle is taken in the game's own coordinates, since cueSpot_ is a child of the
  // game and not of the moving tabla.
  engine::Rect area = r ? r->getBounds(this) : engine::Rect{kRowX, layout_.firstRowY, kWindowWidth, scroll_dist};
  cueSpot_->x = area.x;
  cueSpot_->y = area.y;
  cueSpot_->rect = {0, 0, area.width, area.height};
  return cueSpot_;
}

void StepTable::scrollDown() {
  if (!scrolling && current_row < end_index) slideTo(current_row + 1);
}

void StepTable::scrollUp() {
  if (!scrolling && current_row > 0) slideTo(current_row - 1);
}

// The new row is current before the movement starts, and scrolling holds off taps until it ends.
// The target y is absolute: row 3 puts tabla at -600, whatever y it starts from.
void StepTable::slideTo(unsigned target) {
  current_row = target;
  scrolling = true;
  showShadows();
  tween_y_ = engine::Tween::create(tabla, "y", engine::Ease::QuadInOut, tabla->y, -scroll_dist * target,
                                   kSlideSeconds);
  slid_ = tween_y_->on(engine::kMotionFinish, [this] { scrolling = false; });
}

void StepTable::showShadows() {
  if (auto b = getChildByName("sombra_corte_b")) b->visible = current_row >= layout_.shadowFrom;
  if (auto s = getChildByName("sombra_corte")) s->visible = current_row != end_index;
}

}  // namespace sumaventura
