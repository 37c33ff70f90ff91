#pragma once
// Bundles of ten sticks whose total the child writes as a sum of whole
// tens: first with two addends, then three, then four. Each picture earns
// three right answers; the next step comes once the explosion is over.
//
// Parameters: "is_alea|items", items being picture items joined by "-"
// ("5;dib_11-7;dib_11"); "1" shuffles them. Further fields are ignored.
//
// Screen: "PalSum" (assets/clips/games/PalSum.yaml). Tutorial: intro 11, mc_intro_11.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/container.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class PalSum : public Game {
 public:
  static constexpr std::string_view kType = "palsum";
  static constexpr std::string_view kSymbol = "PalSum";

  explicit PalSum(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  std::vector<std::string> game_parameters;
  std::string is_alea;
  std::vector<std::string> dibujos_arr;
  // Pictures finished.
  unsigned total = 0;
  // The current picture's total.
  unsigned solu = 0;
  // 1, 2 or 3: two, three or four addends; 4 once the picture is done.
  unsigned fase = 1;
  std::shared_ptr<engine::Container> contenedor;
  TecladoNumPtr teclado;

  // The phase clip: frame p shows boxes 1 to p + 1.
  engine::ClipPtr cuadros() const { return cuadros_; }
  // Box k (from 1) of the frame on show, or nullptr when it lacks it.
  engine::ContainerPtr cuadro(int k) const;

 private:
  static constexpr int kMaxBoxes = 4;

  // Reads the parameters into the list of pictures, shuffled on "1".
  void buildList(const std::string& parameters);
  void openPicture();
  void showPhase(int frame);
  void pick(int k);
  void comprueba();
  void phaseDone();

  engine::ClipPtr cuadros_;
  engine::Connections boxTaps_;
};

}  // namespace sumaventura
