#include "tests/games/playable_stages.h"

#include <algorithm>

#include "games/games.h"
#include "stages/catalogue.h"
#include "stages/game_registry.h"
#include "tests/support/autoplayer.h"
#include "tests/support/game_strategies.h"
#include "tests/support/tap_game.h"

namespace games_testing {

namespace {

std::string firstTypeWithoutClass() {
  for (int id = 0; id < sumaventura::kCatalogueStages; ++id)
    for (const auto& entry : sumaventura::getGames(std::to_string(id)))
      if (!sumaventura::hasGame(entry.type)) return entry.type;
  return "";
}

}  // namespace

const std::string& standInType() {
  static const std::string type = [] {
    sumaventura::registerGames();
    testing_support::registerGameStrategies();
    return firstTypeWithoutClass();
  }();
  // Registered for the whole test run, like the game's own classes.
  static const testing_support::TapGames standIn(type.empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{type},
                                                 2);
  return type;
}

std::vector<int> playableStages() {
  // Called for its registrations; without them hasGame could not know the classes.
  standInType();
  std::vector<int> ids;
  for (int id = 0; id < sumaventura::kCatalogueStages; ++id) {
    auto entries = sumaventura::getGames(std::to_string(id));
    // all_of is true for an empty list, so a stage without games has to be ruled out first.
    if (!entries.empty() && std::all_of(entries.begin(), entries.end(), [](const sumaventura::GameEntry& e) {
          return sumaventura::hasGame(e.type) && testing_support::hasStrategy(e.type);
        }))
      ids.push_back(id);
  }
  return ids;
}

}  // namespace games_testing
