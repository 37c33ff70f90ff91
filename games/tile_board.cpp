/*
 * Scatters tappable tiles over a fixed grid so that no two share a cell. addTile claims a random
 * free cell, places the picture in it, colours its texts and wires the tap to the caller's
 * function. Cells are never given back, so a board takes at most kCells tiles in its lifetime.
 */
#include "games/tile_board.h"

#include <algorithm>
#include <cmath>

#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/time/random.h"
#include "kit/images.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

// Any colour from black to nearly white.
constexpr double kColours = 16777215;

}  // namespace

TileBoard::TileBoard(engine::Rect area, double cellWidth, double cellHeight) : taken_(kCells, false) {
  // The remainder gives the column and the quotient the row: cell 7 is column 1, row 2, counted
  // from 0. Only the corner of area is used; the cell sizes come from the caller.
  for (int c = 0; c < kCells; ++c)
    grid_.push_back({area.x + cellWidth * (c % kColumns), area.y + cellHeight * (c / kColumns), cellWidth, cellHeight});
}

int TileBoard::takeFreeCell() {
  // This test must come first, as the loop below would never end on a full board.
  if (std::all_of(taken_.begin(), taken_.end(), [](bool t) { return t; })) return -1;
  int c;
  do {
    c = static_cast<int>(Utils::rndMinMax(0, kCells - 1));
  } while (taken_[static_cast<size_t>(c)]);
  taken_[static_cast<size_t>(c)] = true;
  return c;
}

void TileBoard::setRandomPos(engine::Node& tile, const engine::Rect& cell) {
  // The slack is how far the centre may move before an edge leaves the cell. A tile 60 wide in a
  // cell of 100 moves up to 20 either way; one wider than its cell gets 0 and sits in the middle.
  double slackX = std::max(0.0, (cell.width - tile.width()) / 2);
  double slackY = std::max(0.0, (cell.height - tile.height()) / 2);
  tile.x = cell.x + cell.width / 2 + Utils::rndMinMax(-slackX, slackX);
  tile.y = cell.y + cell.height / 2 + Utils::rndMinMax(-slackY, slackY);
}

// Undoes the shift that Effect::okCheck adds, a quarter of the shown width, so the two must change
// together. With size 50 and a picture 40 wide, the tick shows 46 wide and the spot lies at -11.5.
Game::CueSpot TileBoard::centredTick(double size) {
  // The tick is scaled to size / its width - 0.1 and drawn round its own
  // centre, a quarter of its shown width right of the spot.
  double natural = Images::getImage("texture_okcheck")->width();
  double shown = natural > 0 ? size - 0.1 * natural : natural;
  return {engine::Point{-shown / 4, 0}, engine::Rect{-size / 2, -size / 2, size, size}};
}

engine::ContainerPtr TileBoard::addTile(engine::Container& into, const std::string& symbol, int i,
                                        const std::vector<std::string>& texts, std::function<void(int)> tapped) {
  int cell = takeFreeCell();
  if (cell < 0) return nullptr;
  auto tile = std::dynamic_pointer_cast<engine::Container>(Images::getImage(symbol));
  if (!tile) return nullptr;
  setRandomPos(*tile, grid_[static_cast<size_t>(cell)]);
  tile->name = kTilePrefix + std::to_string(i);
  // Drawn once, outside the loop, so that all the named texts of a tile match.
  auto colour = static_cast<uint32_t>(std::trunc(engine::random().next() * kColours));
  for (const auto& name : texts) {
    if (auto text = tile->getChild<engine::TextField>(name)) {
      engine::TextFormat format = text->format();
      format.color = colour;
      text->setFormat(format);
    }
  }
  // With its children deaf to the mouse, a tap on a digit counts as a tap on the tile.
  tile->mouseChildren = false;
  into.addChild(tile);
  taps_ += tile->on(engine::kClick, [tapped = std::move(tapped), i] { tapped(i); });
  // Grows to reach index i and never shrinks, so tiles may be added in any order and flags already
  // set are kept.
  if (used_numbers.size() <= static_cast<size_t>(i)) used_numbers.resize(static_cast<size_t>(i) + 1, false);
  return tile;
}

}  // namespace sumaventura
