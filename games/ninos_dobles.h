#pragma once
// "¿Cuántos niños tienen 36 orejas? Son [ ] niños.": a total of a body part
// that each child has two (or ten) of, and the number of children; with
// the first slot asked, the children are given and the total is asked
// ("... tienen [ ] orejas? Son 18 niños."). The answer box, tapped, opens
// the pop-up keypad. Parameters as
// games/dobles.h reads them; the range's "x2" asks about a pair, "x10"
// about fingers or toes (without either, a pair: said once in the log).
//
// Screen: "NinosDobles" (assets/clips/games/NinosDobles.yaml). Tutorial:
// intro 76, mc_intro_76.

#include <array>
#include <string>
#include <string_view>

#include "games/dobles.h"

namespace sumaventura {

class NinosDobles : public Dobles {
 public:
  static constexpr std::string_view kType = "ninosdobles";
  static constexpr std::string_view kSymbol = "NinosDobles";

  // What one child has two of, and ten of.
  static constexpr std::array<std::string_view, 9> miembros_par = {
      "ojos", "manos", "brazos", "rodillas", "agujeritos de la nariz", "pies", "orejas", "codos", "hombros"};
  static constexpr std::array<std::string_view, 2> miembros_dec = {"dedos de las manos", "dedos de los pies"};

  explicit NinosDobles(const GameArgs& args);
  std::string spokenQuestion() const override;

  std::string miembro;
  // How many of miembro one child has: 2 or 10.
  int multi = 2;

 private:
  void layout() override;
};

}  // namespace sumaventura
