#pragma once
// "Marca una decena y después escribe el total": ten questions, each 10 to
// 20 copies of one picture. The child marks exactly ten copies and taps
// btn_1 (fase 1), then types how many there are in all (fase 2).
//
// Screen: "Numdib" (assets/clips/games/Numdib.yaml). Tutorial: intro 2,
// mc_intro_2.

#include <string>
#include <string_view>
#include <vector>

#include "games/marca_dibujos.h"

namespace sumaventura {

class Numdib : public MarcaDibujos {
 public:
  static constexpr std::string_view kType = "numdib";
  static constexpr std::string_view kSymbol = "Numdib";

  explicit Numdib(const GameArgs& args);

  void comprueba(const engine::NodePtr& origen) override;
  bool check_marked(unsigned n) const;

 private:
  std::vector<std::string> dibujos() const override;
  void siguiente() override;
};

}  // namespace sumaventura
