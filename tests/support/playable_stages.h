#pragma once
// Which stages the tests can play through: those whose every game type has
// a class and an autoplayer strategy and whose every intro has its
// tutorial, read from the catalogue, the registry and the assets, so that
// a new game joins the whole-stage tests by registering.

#include <string>
#include <vector>

namespace testing_support {

// The stage ids, in order. The first stage that lacks only one class (and
// no tutorial) has that type given the tests' stand-in game
// (testing_support::TapGame): a type registered only in the tests joins the
// lists too.
std::vector<int> playableStages();
// The stand-in's type, or "" once every type has a class.
const std::string& standInType();

}  // namespace testing_support
