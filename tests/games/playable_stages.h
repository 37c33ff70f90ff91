#pragma once
// Which stages the tests can play through: those whose every game type has
// a class and an autoplayer strategy, read from the catalogue and the
// registry, so that a new game joins the whole-stage tests by registering.

#include <string>
#include <vector>

namespace games_testing {

// The stage ids, in order. The first catalogue type that has no class yet
// is given the tests' stand-in game (testing_support::TapGame), which shows
// that a type registered only in the tests joins the lists too.
std::vector<int> playableStages();
// The stand-in's type, or "" once every type has a class.
const std::string& standInType();

}  // namespace games_testing
