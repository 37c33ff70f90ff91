/*
 * Builds a demonstration page as one container and lays it over the stage. showGallery looks up
 * the page's builder, takes down the page on show, puts a background in a new container, adds that
 * to the stage and runs the builder on it. The builders add a node to the page first and size it
 * afterwards, because fit measures in the parent's coordinates. No pointer to the page is kept:
 * hideGallery finds it again by its node name.
 */
#include "tools/drive/gallery.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "kit/effect.h"
#include "kit/images.h"
#include "kit/tecla_pop.h"
#include "kit/teclado_num.h"
#include "kit/utils.h"

namespace drive {

using sumaventura::Images;
using sumaventura::Utils;

namespace {

const char* kGalleryName = "gallery";

// Text is centred across `width`, so callers pass the width of the cell and its left edge. The box
// is 1.7 times the text size high, 37.4 for the default 22.
engine::TextFieldPtr caption(const std::string& text, double x, double y, double width, double size = 22) {
  engine::TextFormat f;
  f.size = size;
  f.bold = true;
  f.align = engine::Align::Center;
  auto t = std::make_shared<engine::TextField>(text, f, engine::Rect{0, 0, width, size * 1.7});
  t->x = x;
  t->y = y;
  t->mouseEnabled = false;
  return t;
}

// Fits a node into a cell, centred, never enlarged.
void fit(engine::Node& n, double x, double y, double w, double h) {
  // Measured in the parent's coordinates, the same space as the cell, so the node must already
  // have been added.
  auto b = n.getBounds(n.parent());
  // A node with nothing to draw stays as it is, which also avoids a division by zero.
  if (b.width <= 0 || b.height <= 0) return;
  // One factor for both axes keeps the proportions. A 400 × 100 picture in a 200 × 110 cell gets
  // min(1, 0.5, 1.1) = 0.5.
  double k = std::min({1.0, w / b.width, h / b.height});
  n.scaleX *= k;
  n.scaleY *= k;
  // Measured again after scaling. Subtracting b.x and b.y allows for drawings whose origin is not
  // their top left corner.
  b = n.getBounds(n.parent());
  n.x += x + (w - b.width) / 2 - b.x;
  n.y += y + (h - b.height) / 2 - b.y;
}

void pictures(engine::Container& page) {
  std::vector<std::string> names{"dib_11", "dib_7", "pal_centena", "triangulo", "palote", "bloque_0", "bloque_1",
                                 "bloque_2", "bloque_empty", "euro_1", "euro_2", "euro_5", "euro_10", "nina", "nino"};
  for (int i = 0; i <= 5; ++i) names.push_back("mano_i_" + std::to_string(i));
  for (int i = 0; i <= 5; ++i) names.push_back("mano_d_" + std::to_string(i));
  for (const char* f : {"bart", "burt", "bert", "lisa", "lucy", "lily"}) names.push_back(f);
  // dib_7 is already in the first list, so it is skipped here to be shown once.
  for (int i = 1; i <= 10; ++i)
    if (i != 7) names.push_back("dib_" + std::to_string(i));
  for (const char* p : {"particle_square", "particle_circle", "particle_circle_b", "texture_brokenglass"})
    names.push_back(p);
  for (int i = 0; i <= 9; ++i) names.push_back("particle_smoke_number_" + std::to_string(i));
  const int perRow = 11;
  const double cw = 1366.0 / perRow, ch = 150;
  for (size_t i = 0; i < names.size(); ++i) {
    // Filled row by row: index 12 is column 1 of row 1, at x = 124.2 and y = 160.
    double x = (i % perRow) * cw, y = 10 + (i / perRow) * ch;
    auto pic = page.addChild(Images::getImage(names[i]));
    // The lowest 40 units of the cell are left for the caption.
    fit(*pic, x + 6, y, cw - 12, ch - 40);
    page.addChild(caption(names[i], x, y + ch - 38, cw, 15));
  }
}

void numbers(engine::Container& page) {
  struct Item {
    double n;
    const char* theme;
  } items[] = {{47, "palillos"}, {7, "palillos"}, {3, "mano_i"}, {4, "mano_d"},   {8, "manos"},
               {6, "bloques"},   {9, "dinero"},  {4, "euros"},  {23, "triangulo"}, {5, "ninosojos"}};
  for (size_t i = 0; i < std::size(items); ++i) {
    // Five cells of 273.2 span the 1366 of the stage. Item 7 is column 2 of row 1, at x = 546.4
    // and y = 310.
    double x = (i % 5) * 273.2, y = 10 + (i / 5) * 300;
    auto clip = Utils::numToMc(items[i].n, items[i].theme, 600);
    page.addChild(clip);
    fit(*clip, x + 10, y, 253, 230);
    page.addChild(caption(std::string(items[i].theme) + " " + std::to_string(int(items[i].n)), x, y + 240, 273));
  }
  // Tens and units as text, at half its size.
  auto tens = std::make_shared<engine::Container>();
  page.addChild(tens);
  Utils::coloca_decenas(47, 47, *tens, 560, 620);
  tens->scaleX = tens->scaleY = 0.5;
}

// Adds a framed number box and returns the text field inside it. The frame itself is reached later
// through `name`.
engine::TextFieldPtr answerBox(engine::Container& page, double x, double y, const std::string& name) {
  auto box = std::dynamic_pointer_cast<engine::Container>(page.addChild(Images::getImage("MarcoNum")));
  box->name = name;
  box->x = x;
  box->y = y;
  return box ? box->getChild<engine::TextField>("txt_resultado") : nullptr;
}

void keypads(engine::Container& page) {
  auto field = answerBox(page, 200, 330, "marco_num");
  if (field) field->setText("42");
  auto keypad = std::make_shared<sumaventura::TecladoNum>(field, page.self(), 2);
  keypad->x = 840;
  keypad->y = 80;
  page.addChild(keypad);
  // Focus is given once the keypad is in the page.
  engine::input().setFocus(keypad);
  auto popField = answerBox(page, 200, 560, "marco_num_0");
  auto pop = sumaventura::TeclaPop::create(popField, std::static_pointer_cast<engine::Container>(page.self()), 2);
  page.addChild(pop);
}

void effects(engine::Container& page) {
  using Start = std::function<void(sumaventura::Effect&)>;
  std::pair<const char*, Start> list[] = {
      {"explode", [](sumaventura::Effect& e) { e.explode(); }},
      {"breakGlass", [](sumaventura::Effect& e) { e.breakGlass(); }},
      {"okCheck", [](sumaventura::Effect& e) { e.okCheck(); }},
      {"numberFog", [](sumaventura::Effect& e) { e.numberFog(); }},
      {"vibrate", [](sumaventura::Effect& e) { e.vibrate(); }},
      {"clickEffect", [](sumaventura::Effect& e) { e.clickEffect(); }},
  };
  for (size_t i = 0; i < std::size(list); ++i) {
    double x = 80 + (i % 3) * 420, y = 150 + (i / 3) * 300;
    auto field = answerBox(page, x, y, std::string("box_") + list[i].first);
    if (field) field->setText(std::to_string(10 + i));
    page.addChild(caption(list[i].first, x - 40, y + 150, 340, 30));
    // answerBox returns just the text field, so the frame to animate is looked up by the name
    // given above.
    list[i].second(*sumaventura::Effect::create(page.getChildByName(std::string("box_") + list[i].first)));
  }
}

}  // namespace

// These names must match the keys of `builders` in showGallery, which refuses a page listed here
// alone.
const std::vector<std::string>& galleryPages() {
  static const std::vector<std::string> pages{"pictures", "numbers", "keypads", "effects"};
  return pages;
}

void hideGallery() {
  if (auto g = engine::stage().getChildByName(kGalleryName)) engine::stage().removeChild(g.get());
}

bool showGallery(const std::string& page) {
  static const std::map<std::string, std::function<void(engine::Container&)>> builders{
      {"pictures", pictures}, {"numbers", numbers}, {"keypads", keypads}, {"effects", effects}};
  auto it = builders.find(page);
  // An unknown page returns before hideGallery, so the page on show stays.
  if (it == builders.end()) return false;
  hideGallery();
  auto g = std::make_shared<engine::Container>();
  g->name = kGalleryName;
  // Added first, so it lies behind what the builder adds and hides the game.
  g->addChild(std::make_shared<engine::Shape>(engine::Rect{0, 0, engine::kStageWidth, engine::kStageHeight},
                                              0xFFF8E7));
  engine::stage().addChild(g);
  it->second(*g);
  return true;
}

}  // namespace drive
