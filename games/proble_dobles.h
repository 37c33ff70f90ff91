#pragma once
// The word problems of doubles: the game of games/problemas.h, always on
// the category "doble". Parameters: problems | "0" hides the number line |
// "nr" for no repeats ("8|0|nr").
//
// Screen: "Problemas". No tutorial.

#include <string_view>

#include "games/problemas.h"

namespace sumaventura {

class ProbleDobles : public Problemas {
 public:
  static constexpr std::string_view kType = "probledobles";

  explicit ProbleDobles(const GameArgs& args) : Problemas(args, "doble") {}
};

}  // namespace sumaventura
