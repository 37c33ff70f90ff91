// SumaCombo: taps each box of the writing line and types a, b and a + b on
// the pop-up keypad, waiting for each pop-up to fade; a wrong answer writes
// the sum one more (0 for 99).

#include "games/suma_combo.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerSumaCombo(sumaventura::SumaCombo& game, bool right, const DriverCommand& command) {
  if (game.completed()) return {{"ok", false}, {"error", "sumacombo has asked all its questions"}};
  const int sum = game.sum_a + game.sum_b;
  const int numbers[3] = {game.sum_a, game.sum_b, right ? sum : (sum + 1) % 100};
  std::vector<PopUpEntry> entries;
  for (int j = 0; j < 3; ++j)
    entries.push_back({"gameContainer.game.btn_num_" + std::to_string(j), game.number(j), numbers[j]});
  return typeOnPopUps(game, entries, command);
}

}  // namespace

void registerSumaComboStrategy() { registerStrategyFor<sumaventura::SumaCombo>(answerSumaCombo); }

}  // namespace testing_support
