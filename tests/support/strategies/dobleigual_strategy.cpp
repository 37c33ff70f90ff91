// Dobleigual: two different sums of tens, each part at most 90 (the first
// from the smallest ten that leaves 90 or less, the second ten more); a
// wrong answer writes the first sum twice.

#include <string>

#include "games/dobleigual.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerDobleigual(sumaventura::Dobleigual& game, bool right, const DriverCommand& command) {
  if (game.completed() || !game.teclado) return {{"ok", false}, {"error", "dobleigual has no question to answer"}};
  const unsigned n = game.numero;
  const unsigned first = n > 100 ? n - 90 : 10;
  const unsigned second = right ? first + 10 : first;
  const unsigned parts[4] = {first, n - first, second, n - second};
  for (int k = 0; k < 4; ++k) {
    auto r = command("tap gameContainer.game.cuadro_solucion" + std::to_string(k + 1));
    if (!r.value("ok", false)) return r;
    r = typeOnKeypad(*game.teclado, std::to_string(parts[k]), command, /*confirm=*/false);
    if (!r.value("ok", false)) return r;
  }
  return command("tap gameContainer.game.teclado.btn_ok");
}

}  // namespace

void registerDobleigualStrategy() { registerStrategyFor<sumaventura::Dobleigual>(answerDobleigual); }

}  // namespace testing_support
