#pragma once
// Which stages the tests can play through: those whose every game type has
// a class and an autoplayer strategy and whose every intro has its
// tutorial, read from the catalogue, the registry and the assets, so that
// a new game joins the whole-stage tests by registering.

#include <string>
#include <vector>

namespace testing_support {

// The stage ids, in order, as the registry holds classes and strategies
// now (the game's own are registered on the first call): a type registered
// only in the tests joins too.
std::vector<int> playableStages();

// One game of a playable stage.
struct PlayableGame {
  int stage;
  unsigned index;  // of the game in its stage
  std::string type;
};
// Every game of the playable stages, stage by stage, in order.
std::vector<PlayableGame> playableGames();

}  // namespace testing_support
