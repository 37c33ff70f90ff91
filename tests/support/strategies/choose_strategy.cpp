// Choose: taps the button whose digit is the answer of the picture on
// screen; a wrong answer taps the other one.

#include "games/choose.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerChoose(sumaventura::Choose& choose, bool right, const DriverCommand& command) {
  if (choose.respuesta() == '\0') return {{"ok", false}, {"error", "choose has no picture to answer"}};
  const bool yes = (choose.respuesta() == '1') == right;
  return command(yes ? "tap game.btn_1" : "tap game.btn_0");
}

}  // namespace

void registerChooseStrategy() { registerStrategyFor<sumaventura::Choose>(answerChoose); }

}  // namespace testing_support
