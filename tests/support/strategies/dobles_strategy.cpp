// The doubles games: taps each answer box, waits for the pop-up keypad to
// open, types the number on it and its OK key, and waits for it to close.
// SumaDobles and NinosDobles have one box (the solution); MultiDobles has
// two, the money's worth and twice it, and a child leaves a box that already
// holds its number. A wrong answer types one more than the last box expects.

#include <string>
#include <utility>
#include <vector>

#include "games/multi_dobles.h"
#include "games/ninos_dobles.h"
#include "games/suma_dobles.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

// A little more than the pop-up's fade.
const std::string kFade = "step 12";

nlohmann::json fillBoxes(sumaventura::Dobles& game, std::vector<std::pair<std::string, int>> boxes, bool right,
                         const DriverCommand& command) {
  if (game.completed()) return {{"ok", false}, {"error", std::string(game.type()) + " has asked all its questions"}};
  if (!right) boxes.back().second = (boxes.back().second + 1) % 100;
  nlohmann::json r = {{"ok", true}};
  for (const auto& [box, value] : boxes) {
    if (right && boxes.size() > 1 && game.boxValue(box) == value) continue;
    r = command("tap gameContainer.game." + box);
    if (!r.value("ok", false)) return r;
    command(kFade);
    if (!game.teclado || !game.getChildByName("teclapop"))
      return {{"ok", false}, {"error", "no pop-up keypad opened on " + box}};
    r = typeOnKeypad(*game.teclado->teclado(), std::to_string(value), command);
    command(kFade);
    if (!r.value("ok", false)) return r;
  }
  return r;
}

template <class G>
void registerOneBox() {
  registerStrategyFor<G>([](G& game, bool right, const DriverCommand& command) {
    return fillBoxes(game, {{"marco_num", game.solution}}, right, command);
  });
}

}  // namespace

void registerDoblesStrategies() {
  registerOneBox<sumaventura::SumaDobles>();
  registerOneBox<sumaventura::NinosDobles>();
  registerStrategyFor<sumaventura::MultiDobles>(
      [](sumaventura::MultiDobles& game, bool right, const DriverCommand& command) {
        return fillBoxes(game, {{"marco_num_0", game.sum_a}, {"marco_num_1", 2 * game.sum_a}}, right, command);
      });
}

}  // namespace testing_support
