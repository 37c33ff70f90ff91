#pragma once
// "14 es el doble de [ ]": a number and its double stand in two slots, the
// double in the first; one slot is the answer box, tapped to open the
// pop-up keypad. Parameters as games/dobles.h reads them.
//
// Screen: "SumaDobles" (assets/clips/games/SumaDobles.yaml). No tutorial.

#include <string_view>

#include "games/dobles.h"

namespace sumaventura {

class SumaDobles : public Dobles {
 public:
  static constexpr std::string_view kType = "sumadobles";
  static constexpr std::string_view kSymbol = "SumaDobles";

  explicit SumaDobles(const GameArgs& args);
  std::string spokenQuestion() const override;

 private:
  void layout() override;
};

}  // namespace sumaventura
