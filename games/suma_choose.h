#pragma once
// Sums answered by tiles: the operation game's question on the left, one
// of its numbers missing, and a board of tiles on the right, one per
// question, each carrying the missing number of its question. The child
// taps a tile with the missing number; any unpicked tile with it will do.
// A right tile keeps its tick; a wrong one shakes.
//
// Parameters: the operation game's fields 0 to 8 (at most 12 questions,
// additions drawn from ranges only), e.g. "10|[1:9]|[1:9]|001|0".
//
// Screen: "SumaChoose" (assets/clips/games/SumaChoose.yaml), tiles
// "NumTxt". No tutorial.

#include <string>
#include <string_view>
#include <vector>

#include "games/operation_game.h"
#include "games/tile_board.h"

namespace sumaventura {

class SumaChoose : public OperationGame {
 public:
  static constexpr std::string_view kType = "sumachoose";
  static constexpr std::string_view kSymbol = "SumaChoose";
  static constexpr std::string_view kTile = "NumTxt";

  explicit SumaChoose(const GameArgs& args);

  // One per tile, fixed when the board is built.
  struct Question {
    int a = 0, b = 0;
    // The asked position, and the number on its tile.
    int asked = 2;
    int solution = 0;
  };
  std::vector<Question> questions;
  // The question on screen, from 0 (-1 before the first).
  int q_index = -1;
  TileBoard board;

  void nextQuestion();
  // A tap on tile i.
  void checkAnswer(int i);
  // The number written on tile i.
  int tileNumber(int i) const;

 private:
  void generateSolution(int i);
};

}  // namespace sumaventura
