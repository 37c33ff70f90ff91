// SumaChoose and SumaChooseInverse: tap a tile, as a child does. Right:
// an unpicked tile with the missing number, or an unticked tile making the
// target. Wrong: a tile that does not answer (an unpicked one, so that the
// tap is judged).

#include <functional>
#include <string>

#include "games/suma_choose.h"
#include "games/suma_choose_inverse.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

// Taps the first unpicked tile for which `answers` is `right`.
nlohmann::json tapTile(const sumaventura::TileBoard& board, bool right, const std::function<bool(int)>& answers,
                       const DriverCommand& command) {
  for (size_t i = 0; i < board.used_numbers.size(); ++i)
    if (!board.used_numbers[i] && answers(static_cast<int>(i)) == right)
      return command("tap game." + sumaventura::TileBoard::kTilePrefix + std::to_string(i));
  return {{"ok", false}, {"error", right ? "no unpicked tile answers" : "every unpicked tile answers"}};
}

nlohmann::json answerChoose(sumaventura::SumaChoose& game, bool right, const DriverCommand& command) {
  if (game.completed()) return {{"ok", false}, {"error", "sumachoose has asked all its questions"}};
  return tapTile(game.board, right, [&game](int i) { return game.tileNumber(i) == game.solution; }, command);
}

nlohmann::json answerInverse(sumaventura::SumaChooseInverse& game, bool right, const DriverCommand& command) {
  if (game.completed()) return {{"ok", false}, {"error", "sumachooseinverse has every target tile ticked"}};
  return tapTile(game.board, right, [&game](int i) { return game.makesTarget(i); }, command);
}

}  // namespace

void registerSumaChooseStrategy() {
  registerStrategyFor<sumaventura::SumaChoose>(answerChoose);
  registerStrategyFor<sumaventura::SumaChooseInverse>(answerInverse);
}

}  // namespace testing_support
