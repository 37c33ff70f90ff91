// The autoplayer for PalSum: the boxes of the current phase filled with a
// split of the total into whole tens (or a split that fails), typed on the
// keypad and confirmed with OK, as a child would.

#include <string>
#include <vector>

#include "games/pal_sum.h"
#include "tests/support/autoplayer.h"

using nlohmann::json;

namespace testing_support {

namespace {

// p + 1 addends for phase p: tens of 10 and the rest in the last box. The
// wrong split moves 5 from the last addend to the first (25 + 25 for 50):
// the sum holds but two addends are no whole tens.
std::vector<unsigned> split(unsigned solu, unsigned fase, bool right) {
  std::vector<unsigned> addends(fase, 10);
  addends.push_back(solu > 10 * fase ? solu - 10 * fase : 10);
  if (!right) {
    addends.front() += 5;
    addends.back() -= 5;  // it is 10 at least
  }
  return addends;
}

json answerPalSum(sumaventura::PalSum& game, bool right, const DriverCommand& command) {
  if (!game.teclado || game.fase < 1 || game.fase > 3)
    return {{"ok", false}, {"error", "palsum: no question open"}};
  auto addends = split(game.solu, game.fase, right);
  for (size_t k = 0; k < addends.size(); ++k) {
    // Tapping a box makes it the keypad's target.
    json r = command("tap gameContainer.game.cuadros.cuadro_solucion" + std::to_string(k + 1));
    if (!r.value("ok", false)) return r;
    r = typeOnKeypad(*game.teclado, std::to_string(addends[k]), command, /*confirm=*/false);
    if (!r.value("ok", false)) return r;
  }
  return command("tap gameContainer.game.teclado.btn_ok");
}

}  // namespace

// Listed in game_strategies.cpp.
void registerPalSumStrategy() { registerStrategyFor<sumaventura::PalSum>(answerPalSum); }

}  // namespace testing_support
