// ProtoSuma and ProtoResta, as taught: a row moves (or takes away) the tens
// of the second number, the next its units, so an operation takes two rows
// (one when the second number is a whole ten or below ten). Wrong on
// purpose: the first number of the row one off.

#include "games/proto_tabla.h"
#include "tests/support/strategies/step_table_keys.h"

namespace testing_support {

namespace {

nlohmann::json answerProto(sumaventura::ProtoTabla& game, bool right, const DriverCommand& command) {
  waitForRow(game, command);
  unsigned row = game.current_row;
  int p1 = game.sum_a, p2 = game.sum_b;
  if (row > 0) {
    auto a = sumaventura::StepTable::valueOf(game.rowField(row - 1, 1));
    auto b = sumaventura::StepTable::valueOf(game.rowField(row - 1, 2));
    if (!a || !b) return {{"ok", false}, {"error", game.type() + ": the row above is empty"}};
    p1 = *a;
    p2 = *b;
  }
  int amount = p2 >= 10 ? p2 / 10 * 10 : p2;
  int first = game.operation() == sumaventura::Operation::Addition ? p1 + amount : p1 - amount;
  return fillRow(game, 0, {amount, first + (right ? 0 : 1), p2 - amount}, command);
}

}  // namespace

void registerProtoSumaStrategy() { registerStrategyFor<sumaventura::ProtoSuma>(answerProto); }
void registerProtoRestaStrategy() { registerStrategyFor<sumaventura::ProtoResta>(answerProto); }

}  // namespace testing_support
