/*
 * Plays a table row through driver commands: fillRow picks the fields that need a number, and
 * fillRowField opens the keypad for one of them and types it. The wait comes before each tap
 * rather than after the OK, so the pop-up of the previous field may still be fading when a call
 * returns.
 */
#include "tests/support/strategies/step_table_keys.h"

namespace testing_support {

void waitForRow(const sumaventura::StepTable& game, const DriverCommand& command) {
  // Gives up quietly after 60 steps; a keypad that is still open then shows up as an error in a
  // later step.
  for (int i = 0; i < 60 && (game.scrolling || game.getChildByName("teclapop")); ++i) command("step 1");
}

namespace {

// The one-time hints stand above the game and over the pop-up keypad's
// keys: a child closes them first.
void closeHints(const DriverCommand& command) {
  for (const char* hint : {"help_mc.help_tabla", "help_mc.help_recta"}) {
    nlohmann::json found = command(std::string("find ") + hint);
    if (found.value("ok", false) && found.value("visible", false)) command(std::string("tap ") + hint + ".btn_close");
  }
}

}  // namespace

nlohmann::json fillRowField(const sumaventura::StepTable& game, int k, int number, const DriverCommand& command) {
  waitForRow(game, command);
  closeHints(command);
  nlohmann::json r = command("tap gameContainer.game.marco_num_" + std::to_string(k));
  if (!r.value("ok", false)) return r;
  if (!game.getChildByName("teclapop")) return {{"ok", false}, {"error", "the marker opened no keypad"}};
  const std::string key = "tap gameContainer.game.teclapop.teclado_num.btn_";
  // For 47 this taps btn_4, then btn_7, and the OK key follows; a refused tap ends the entry
  // unconfirmed.
  for (char digit : std::to_string(number)) {
    r = command(key + digit);
    if (!r.value("ok", false)) return r;
  }
  return command(key + "ok");
}

}  // namespace testing_support

namespace testing_support {

nlohmann::json fillRow(const sumaventura::StepTable& game, int first, const std::vector<int>& numbers,
                       const DriverCommand& command) {
  nlohmann::json r = {{"ok", true}};
  for (size_t i = 0; i < numbers.size(); ++i) {
    int k = first + static_cast<int>(i);
    // An empty field equals no number, so it gets filled. If every field already matches, nothing
    // is tapped and the answer is still ok.
    if (sumaventura::StepTable::valueOf(game.rowField(game.current_row, k)) == numbers[i]) continue;
    r = fillRowField(game, k, numbers[i], command);
    if (!r.value("ok", false)) return r;
  }
  return r;
}

}  // namespace testing_support
