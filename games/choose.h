#pragma once
// "¿Hay una decena?": eight pictures, one at a time, each answered yes
// (btn_1) or no (btn_0); the digit at the end of a button's name is its
// answer. A picture stays until it is answered right.
//
// Screen: "Choose" (assets/clips/games/Choose.yaml). Tutorial: intro 1,
// mc_intro_1.

#include <string>
#include <string_view>
#include <vector>

#include "stages/game.h"

namespace sumaventura {

class Choose : public Game {
 public:
  static constexpr std::string_view kType = "choose";
  static constexpr std::string_view kSymbol = "Choose";

  explicit Choose(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  void inicia();
  void siguiente();
  // A tap on btn_1 or btn_0.
  void comprueba(const engine::NodePtr& boton);
  void fin();

  // "answer,picture": "0,1" … "0,4", "1,5" … "1,7", "0,8".
  std::vector<std::string> dibujos_arr;
  std::vector<std::string> arrayDesorden;
  // Pictures answered right so far: also the index of the one on screen.
  unsigned total = 0;

  // The picture clip of the screen.
  engine::ClipPtr dibujos;
  // The answer digit of the picture on screen ('1' yes, '0' no; '\0' once
  // all are answered).
  char respuesta() const;

 private:
  void preparar();

  engine::NodePtr btn_1_, btn_0_;
  engine::Connections taps_;
};

}  // namespace sumaventura
