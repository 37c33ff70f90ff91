// SumaDib: in "num" types the two prices shown on the tags, then their
// sum; in "euros" only the sum, each on the pop-up keypad of its box. A
// wrong answer writes the sum one more (0 for 99).

#include "games/suma_dib.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

nlohmann::json answerSumaDib(sumaventura::SumaDib& game, bool right, const DriverCommand& command) {
  if (game.completed()) return {{"ok", false}, {"error", "sumadib has asked all its questions"}};
  const int a = game.numbers.at(static_cast<size_t>(game.sum_a)), b = game.numbers.at(static_cast<size_t>(game.sum_b));
  const int numbers[3] = {a, b, right ? a + b : (a + b + 1) % 100};
  std::vector<PopUpEntry> entries;
  for (int j = game.mode == "num" ? 0 : 2; j < 3; ++j)
    entries.push_back({"gameContainer.game.marco_num_" + std::to_string(j), game.box(j), numbers[j]});
  return typeOnPopUps(game, entries, command);
}

}  // namespace

void registerSumaDibStrategy() { registerStrategyFor<sumaventura::SumaDib>(answerSumaDib); }

}  // namespace testing_support
