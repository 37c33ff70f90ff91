// The autoplayer for Tablapal: the expected number typed on the keypad and
// confirmed with OK, as a child would; a wrong answer types the number one
// above it.

#include <string>

#include "engine/display/text_field.h"
#include "games/tablapal.h"
#include "tests/support/autoplayer.h"

using nlohmann::json;

namespace testing_support {

namespace {

json answerTablapal(sumaventura::Tablapal& game, bool right, const DriverCommand& command) {
  if (!game.teclado || game.total >= game.numQuestions())
    return {{"ok", false}, {"error", "tablapal: no question open"}};
  const std::string keys = "gameContainer.game.teclado.";
  // What an earlier wrong answer left in the box goes first.
  auto target = game.teclado->target.lock();
  for (int n = target ? target->length() : 0; n > 0; --n) {
    json r = command("tap " + keys + "btn_del");
    if (!r.value("ok", false)) return r;
  }
  for (char digit : std::to_string(right ? game.solu : game.solu + 1)) {
    json r = command("tap " + keys + "btn_" + std::string(1, digit));
    if (!r.value("ok", false)) return r;
  }
  return command("tap " + keys + "btn_ok");
}

}  // namespace

// Listed in game_strategies.cpp.
void registerTablapalStrategy() {
  registerStrategy(sumaventura::Tablapal::kType,
                   [](sumaventura::Game& game, bool right, const DriverCommand& command) {
                     auto* tablapal = dynamic_cast<sumaventura::Tablapal*>(&game);
                     if (!tablapal) return json{{"ok", false}, {"error", "tablapal: the game is no Tablapal"}};
                     return answerTablapal(*tablapal, right, command);
                   });
}

}  // namespace testing_support
