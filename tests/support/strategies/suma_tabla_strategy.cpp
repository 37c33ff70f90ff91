// SumaTabla: waits for the row to stop and the pop-up of the answer before
// to go, taps the marker, types the marked cell's number on the pop-up's
// keys and its OK key; a wrong answer is one more.

#include <string>

#include "games/suma_tabla.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerSumaTabla(sumaventura::SumaTabla& game, bool right, const DriverCommand& command) {
  for (int guard = 0; guard < 60 && (game.sliding() || game.popUp()); ++guard) command("step 1");
  if (game.completed() || game.sliding() || game.popUp())
    return {{"ok", false}, {"error", "sumatabla takes no answer now"}};
  auto r = command("tap gameContainer.game.marco_num");
  if (!r.value("ok", false)) return r;
  if (!game.popUp()) return {{"ok", false}, {"error", "the marker opened no keypad"}};
  const int value = (game.expected() + (right ? 0 : 1)) % (sumaventura::SumaTabla::kLargestAnswer + 1);
  const std::string key = "tap gameContainer.game.teclapop.teclado_num.btn_";
  for (char digit : std::to_string(value)) {
    r = command(key + digit);
    if (!r.value("ok", false)) return r;
  }
  return command(key + "ok");
}

}  // namespace

void registerSumaTablaStrategy() { registerStrategyFor<sumaventura::SumaTabla>(answerSumaTabla); }

}  // namespace testing_support
