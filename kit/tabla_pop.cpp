/*
 * Shows a ten by ten grid and colours the way from one tapped number to another as tens and ones,
 * with the sum written out beside it. create builds the content and only then starts the fade-in,
 * which needs the shared pointer. Taps on tiles change nothing but first_ and last_, and calculate
 * redraws all marking and text from those two. Pieces of art that are not found are passed over,
 * so the tile slots may hold null.
 */
#include "kit/tabla_pop.h"

#include <algorithm>

#include "engine/display/shape.h"
#include "engine/input/input.h"
#include "kit/images.h"

namespace sumaventura {

namespace {

// The grid's top left corner from the pop-up's origin, and its shadow's shift.
constexpr double kGridX = -TablaPop::tileWidth * 5 - 190, kGridY = -TablaPop::tileHeight * 5 - 5;
constexpr double kShadowShift = 10;
constexpr uint32_t kShadowColor = 0x666666;

const char* const kSummary[] = {"num_ini", "num_dec", "num_uni", "res_ini", "res_fin", "res_res"};

engine::TextFieldPtr numberOf(const engine::Container& tile) { return tile.getChild<engine::TextField>("txt_num"); }

}  // namespace

std::shared_ptr<TablaPop> TablaPop::create(const engine::ContainerPtr& context) {
  auto pop = std::shared_ptr<TablaPop>(new TablaPop(context));
  pop->build();
  pop->appear();
  return pop;
}

TablaPop::TablaPop(const engine::ContainerPtr& context) : PopUp("TablaPop", kName, context) {}

void TablaPop::build() {
  for (const char* n : kSummary) setSummary(n, "");
  setSigns("");
  if (auto t = getChild<engine::Clip>("num_dec")) t->gotoAndStop("decena");
  if (auto t = getChild<engine::Clip>("num_uni")) t->gotoAndStop("unidad");

  auto shadow = std::make_shared<engine::Shape>(
      engine::Rect{kGridX + kShadowShift, kGridY + kShadowShift, tileWidth * 10, tileHeight * 10}, kShadowColor);
  shadow->mouseEnabled = false;
  addChild(shadow);
  for (int n = 1; n <= 100; ++n) {
    auto tile = std::dynamic_pointer_cast<engine::Clip>(Images::getImage("Tabla100_Tile"));
    if (!tile) continue;
    tile->name = "tile_" + std::to_string(n);
    // Columns come from n - 1, so that 10 ends the first row and 11 starts the next. Tile 37 is in
    // column 6 and row 3, at x = -515 + 390 = -125 and y = -330 + 195 = -135.
    tile->x = kGridX + tileWidth * ((n - 1) % 10);
    tile->y = kGridY + tileHeight * ((n - 1) / 10);
    tile->mouseChildren = false;
    tile->gotoAndStop("inactivo");
    if (auto f = numberOf(*tile)) f->setText(std::to_string(n));
    taps_ += tile->on(engine::kClick, [this, n] { clickTile(n); });
    addChild(tile);
    tiles_[static_cast<size_t>(n - 1)] = tile;
  }
  for (auto* marco : {&firstMarco_, &lastMarco_}) {
    *marco = Images::getImage("Marco_Tabla100_Tile");
    (*marco)->visible = false;
    (*marco)->mouseEnabled = false;
    addChild(*marco);
  }
  // The buttons stay above the grid.
  for (const char* b : {"btn_close", "btn_borrar"}) {
    auto btn = getChildByName(b);
    if (!btn) continue;
    addChild(btn);
    taps_ += btn->on(engine::kClick, [this, close = std::string(b) == "btn_close"] {
      if (close) this->close();
      else resetFirstTile();
    });
  }
}

engine::ClipPtr TablaPop::tile(int n) const {
  return n >= 1 && n <= 100 ? tiles_[static_cast<size_t>(n - 1)] : nullptr;
}

void TablaPop::clickTile(int n) {
  // Turns away numbers that have no tile, so first_ and last_, once set, name existing tiles and
  // place can use them unchecked.
  if (closing() || !tile(n)) return;
  // The first tap is both start and end: the distance is 0, nothing is coloured and both marks
  // stand on the same tile.
  if (first_ == 0) first_ = n;
  last_ = n;
  calculate();
}

void TablaPop::resetFirstTile() {
  resetTiles();
  first_ = last_ = 0;
}

// Clears only what is drawn. first_ and last_ must stay, since calculate calls this before it
// redraws from them.
void TablaPop::resetTiles() {
  for (auto& t : tiles_)
    if (t) t->gotoAndStop("inactivo");
  firstMarco_->visible = lastMarco_->visible = false;
  for (const char* n : kSummary) setSummary(n, "");
  setSigns("");
}

void TablaPop::calculate() {
  resetTiles();
  if (first_ == 0) return;
  int s = first_, e = last_;
  int lo = std::min(s, e), hi = std::max(s, e), d = hi - lo;
  // From 37 to 14 the distance is 23, so tens is 20 (the steps, not the count of tens) and ones is
  // 3. With step -1 the loop colours 36 down to 17 as tens and 16 down to 14 as ones; the start
  // itself stays uncoloured.
  int tens = d / 10 * 10, ones = d % 10;
  auto mark = [this](int n, const char* frame) {
    if (auto t = tile(n)) t->gotoAndStop(frame);
  };
  // The tens nearest the start, then the ones up to the end.
  int step = s <= e ? 1 : -1;
  for (int k = 1; k <= tens + ones; ++k) mark(s + step * k, k <= tens ? "decena" : "unidad");
  setSigns(step > 0 ? "+" : "-");
  place(firstMarco_, s);
  place(lastMarco_, e);
  setSummary("num_ini", std::to_string(s));
  setSummary("num_dec", std::to_string(tens / 10));
  setSummary("num_uni", std::to_string(ones));
  setSummary("res_ini", std::to_string(s));
  setSummary("res_fin", std::to_string(tens + ones));
  setSummary("res_res", std::to_string(e));
}

void TablaPop::setSummary(const std::string& name, const std::string& text) const {
  if (auto t = getChild<engine::Container>(name))
    if (auto f = numberOf(*t)) f->setText(text);
}

void TablaPop::setSigns(const std::string& sign) const {
  for (const char* n : {"txt_signo", "res_txt_signo"})
    if (auto f = getChild<engine::TextField>(n)) f->setText(sign);
}

void TablaPop::place(const engine::NodePtr& marco, int n) const {
  auto t = tile(n);
  marco->x = t->x;
  marco->y = t->y;
  marco->visible = true;
}

void TablaPop::close() {
  // Drops the listeners before the fade begins, so the fading pop-up no longer answers taps.
  taps_.clear();
  PopUp::close();
}

}  // namespace sumaventura
