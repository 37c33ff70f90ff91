#pragma once
// The board of the tile games: 3 columns by 4 rows of equal cells over a
// rectangle of the screen, numbered row by row from the top left, each
// holding at most one tile. A tile is a library symbol drawn around its own
// centre, named "num_txt_" and its number, placed at random within its
// cell, its digits in one random colour; a tap on it says its number.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/container.h"
#include "engine/event/event.h"
#include "stages/game.h"

namespace sumaventura {

class TileBoard {
 public:
  static constexpr int kColumns = 3, kRows = 4, kCells = kColumns * kRows;
  static inline const std::string kTilePrefix = "num_txt_";

  // `area` split into cells of the given size.
  TileBoard(engine::Rect area, double cellWidth, double cellHeight);

  // The twelve cell rectangles.
  const std::vector<engine::Rect>& grid() const { return grid_; }
  // A free cell, drawn again and again with rndMinMax(0, 11) until one is
  // free, and taken; -1 when every cell is taken.
  int takeFreeCell();
  // The tile's centre round the cell's centre, as far off it as the cell
  // leaves room.
  static void setRandomPos(engine::Node& tile, const engine::Rect& cell);

  // Tile i of `symbol` in a free cell of `into`, its named text fields in
  // one random colour; a tap on it calls `tapped` with i (the board holds
  // the tap until it is destroyed). nullptr when no cell is free.
  engine::ContainerPtr addTile(engine::Container& into, const std::string& symbol, int i,
                               const std::vector<std::string>& texts, std::function<void(int)> tapped);

  // Where a right tile's tick goes: `size` wide, centred on the tile.
  static Game::CueSpot centredTick(double size);

  // Per tile: whether it was picked right.
  std::vector<bool> used_numbers;

 private:
  std::vector<engine::Rect> grid_;
  std::vector<bool> taken_;
  engine::Connections taps_;
};

}  // namespace sumaventura
