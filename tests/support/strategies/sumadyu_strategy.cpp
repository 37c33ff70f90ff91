// Sumadyu: kind "a" types the number, "b" the tens or the units the game
// left out, "c" taps box 1 for the tens and box 2 for the units. A wrong
// answer is one more in the first box typed.

#include <string>
#include <vector>

#include "games/sumadyu.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerSumadyu(sumaventura::Sumadyu& game, bool right, const DriverCommand& command) {
  if (game.completed() || !game.teclado) return {{"ok", false}, {"error", "sumadyu has no question to answer"}};
  const unsigned tens = game.numero / 10, units = game.numero % 10;
  const unsigned wrong = right ? 0 : 1;
  if (game.tipo == "c") {
    const std::vector<std::pair<int, unsigned>> boxes{{1, tens + wrong}, {2, units}};
    for (auto [k, value] : boxes) {
      auto r = command("tap gameContainer.game.cuadro_solucion" + std::to_string(k));
      if (!r.value("ok", false)) return r;
      r = typeOnKeypad(*game.teclado, std::to_string(value), command, /*confirm=*/false);
      if (!r.value("ok", false)) return r;
    }
    return command("tap gameContainer.game.teclado.btn_ok");
  }
  unsigned value = game.bound == 3 ? game.numero : game.bound == 1 ? tens : units;
  return typeOnKeypad(*game.teclado, std::to_string((value + wrong) % 100), command);
}

}  // namespace

void registerSumadyuStrategy() { registerStrategyFor<sumaventura::Sumadyu>(answerSumadyu); }

}  // namespace testing_support
