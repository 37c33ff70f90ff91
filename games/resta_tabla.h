#pragma once
// The subtraction table: how much is missing from a number to the next
// whole ten. Under a solved example, each row holds a number; the child
// writes the next ten after it ((n div 10 + 1) × 10, so 30 is followed by
// 40) and the difference, row after row while the table slides up. The
// number line and the hundred table are at hand.
//
// Parameters, "|"-separated: tables | the numbers' range "[lo:hi]" (with
// "x10" ten times it) | a field without effect | rows per table (10) | a
// field without effect.
//
// Screen: "RestaTabla" (assets/clips/games/RestaTabla.yaml); rows
// "RestaTabla_BloqueIni" (the example) and "RestaTabla_Bloque". Tutorial,
// by intro: 47 mc_intro_47.

#include <string_view>

#include "games/step_table.h"
#include "kit/tabla_pop.h"

namespace sumaventura {

class RestaTabla : public StepTable {
 public:
  static constexpr std::string_view kType = "restatabla";
  static constexpr std::string_view kSymbol = "RestaTabla";
  static constexpr double start_y = 271;

  explicit RestaTabla(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  // The first whole ten above n.
  static int nextTen(int n) { return (n / 10 + 1) * 10; }

  void renderSuma();
  // A tap on the hundred-table button.
  void showTabla100();
  std::weak_ptr<TablaPop> tabla100;

 protected:
  bool rowIsRight() const override;
  void nextQuestion() override;

 private:
  Range range_;
  engine::Connection tablaTap_;
};

}  // namespace sumaventura
