#pragma once
// "Aquí hay [ ] €. El doble es [ ] €": a picture of money (notes of five,
// coins of two and one) and two answer boxes, its worth and twice it; each
// box, tapped, opens the pop-up keypad. Parameters as games/dobles.h reads
// them (the slots field is read but plays no part).
//
// Screen: "MultiDobles" (assets/clips/games/MultiDobles.yaml). No tutorial.

#include <string>
#include <string_view>

#include "games/dobles.h"

namespace sumaventura {

class MultiDobles : public Dobles {
 public:
  static constexpr std::string_view kType = "multidobles";
  static constexpr std::string_view kSymbol = "MultiDobles";

  explicit MultiDobles(const GameArgs& args);
  std::string spokenQuestion() const override;

  std::string theme = "dinero";

 private:
  void layout() override;
  void checkAnswer() override;
};

}  // namespace sumaventura
