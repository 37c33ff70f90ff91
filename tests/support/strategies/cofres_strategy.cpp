// Cofres: types the chest's total in kind "a", or in kind "b" the number
// its empty line held when the chest was drawn (the only one that makes
// the chest worth its total); a wrong answer types one more.

#include <string>

#include "games/cofres.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerCofres(sumaventura::Cofres& game, bool right, const DriverCommand& command) {
  if (!game.teclado || game.total >= game.numpreg) return {{"ok", false}, {"error", "cofres: no chest open"}};
  unsigned value = game.numero;
  if (game.tipo == "b") {
    if (game.oculta == 0 || game.oculta > game.lineas.size())
      return {{"ok", false}, {"error", "cofres: the chest has no empty line"}};
    value = game.lineas[game.oculta - 1].count;
  }
  return typeOnKeypad(*game.teclado, std::to_string(right ? value : value + 1), command);
}

}  // namespace

void registerCofresStrategy() { registerStrategyFor<sumaventura::Cofres>(answerCofres); }

}  // namespace testing_support
