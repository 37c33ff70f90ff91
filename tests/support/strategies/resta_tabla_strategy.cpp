// RestaTabla: the next ten after the current row's number, then what is
// missing to it; wrong on purpose, the missing amount one off.

#include "games/resta_tabla.h"
#include "tests/support/strategies/step_table_keys.h"

namespace testing_support {

namespace {

nlohmann::json answerRestaTabla(sumaventura::RestaTabla& game, bool right, const DriverCommand& command) {
  waitForRow(game, command);
  auto n = sumaventura::StepTable::valueOf(game.rowField(game.current_row, 0));
  if (!n) return {{"ok", false}, {"error", "restatabla: the current row has no number"}};
  int ten = sumaventura::RestaTabla::nextTen(*n);
  return fillRow(game, 1, {ten, ten - *n + (right ? 0 : 1)}, command);
}

}  // namespace

void registerRestaTablaStrategy() { registerStrategyFor<sumaventura::RestaTabla>(answerRestaTabla); }

}  // namespace testing_support
