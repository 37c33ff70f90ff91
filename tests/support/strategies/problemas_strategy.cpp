// Problemas and ProbleDobles: taps the answer box, types the answer on the
// pop-up keypad that opens and taps its OK; a wrong answer is one more
// than the expected number (0 for 99).

#include <string>

#include "games/proble_dobles.h"
#include "games/problemas.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerProblemas(sumaventura::Problemas& game, bool right, const DriverCommand& command) {
  if (game.completed()) return {{"ok", false}, {"error", game.type() + " has asked all its problems"}};
  auto r = command("tap gameContainer.game.marco_num");
  if (!r.value("ok", false)) return r;
  if (!game.teclado || !game.getChildByName("teclapop"))
    return {{"ok", false}, {"error", game.type() + ": a tap on the box opened no keypad"}};
  int value = right ? game.solution : (game.solution + 1) % 100;
  return typeOnKeypad(*game.teclado->teclado(), std::to_string(value), command);
}

}  // namespace

void registerProblemasStrategy() {
  registerStrategyFor<sumaventura::Problemas>(answerProblemas);
  registerStrategyFor<sumaventura::ProbleDobles>(
      [](sumaventura::ProbleDobles& game, bool right, const DriverCommand& command) {
        return answerProblemas(game, right, command);
      });
}

}  // namespace testing_support
