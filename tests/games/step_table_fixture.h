#pragma once
// The table games' tests: a row's field filled as the child fills it (the
// marker tapped, the entry confirmed on the pop-up keypad, its fade waited
// out), and a whole row at once.

#include <string>
#include <vector>

#include "games/step_table.h"
#include "tests/games/game_fixture.h"

namespace games_testing {

class StepTableFixture : public GameFixture {
 protected:
  // False when the marker opened no keypad.
  static bool fill(sumaventura::StepTable& game, int k, const std::string& entry) {
    game.typeNumber(k);
    auto pop = game.teclado.lock();
    if (!pop || !game.getChildByName("teclapop")) return false;
    enter(*pop->teclado(), entry);
    steps(12);
    return true;
  }
  static void fillRow(sumaventura::StepTable& game, const std::vector<int>& fields, int firstField) {
    for (size_t i = 0; i < fields.size(); ++i) fill(game, firstField + static_cast<int>(i), std::to_string(fields[i]));
  }
  // The burst and the slide after a right row.
  static void settle(sumaventura::StepTable& game) {
    waitWhileBusy(game);
    steps(12);
  }
};

}  // namespace games_testing
