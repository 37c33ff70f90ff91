#pragma once
// Tiles that make the target: a board of up to twelve tiles, each an
// addition "a + b"; the child taps, one after another, every tile whose
// sum is the target (10 in the catalogue). A right tile keeps its tick; a
// wrong one shakes. The game ends when every tile making the target is
// ticked; the board always holds at least one.
//
// Parameters: tiles (at most 12) | first number a | second number b when
// drawn (else target − a, one time in two; always drawn when a is above
// the target) | "0" hides the number line | the target (10), e.g.
// "12|[1:9]|[1:9]|0|10".
//
// Screen: "SumaChooseInverse" (assets/clips/games/SumaChooseInverse.yaml),
// tiles "SumTxt". No tutorial.

#include <string_view>
#include <vector>

#include "games/tile_board.h"
#include "kit/parameters.h"
#include "stages/game.h"

namespace sumaventura {

class SumaChooseInverse : public Game {
 public:
  static constexpr std::string_view kType = "sumachooseinverse";
  static constexpr std::string_view kSymbol = "SumaChooseInverse";
  static constexpr std::string_view kTile = "SumTxt";

  explicit SumaChooseInverse(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  unsigned max_questions = 0;
  // The target.
  int solution = 10;
  // Per tile, its two numbers.
  std::vector<int> sum_a, sum_b;
  // How many tiles make the target, and how many of them are ticked.
  int correct_questions = 0;
  int q_index = 0;
  TileBoard board;

  bool makesTarget(int i) const;
  // A tap on tile i.
  void checkAnswer(int i);

 private:
  // A board without a tile making the target would have nothing to find.
  void ensureOneMakesTarget(const Range& first);
  void generateSolution(int i);
  void ticked();
};

}  // namespace sumaventura
