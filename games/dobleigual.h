#pragma once
// One number, two ways: a whole ten written as two different sums of two
// whole tens (40 as 10 + 30 and as 20 + 20; 30 + 10 is the first sum
// again). One question per listed number, in shuffled order.
//
// Parameters "tipo|num_array", e.g. "a|40;50;60;70;80;90". Only whole tens
// from 40 to 160 have two such sums that two digits can type: others are
// dropped with one log line, and an empty list asks 40 to 90.
//
// Screen: "Dobleigual" (assets/clips/games/Dobleigual.yaml). Tutorial:
// intro 26.

#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "games/answer_boxes.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Dobleigual : public Game {
 public:
  static constexpr std::string_view kType = "dobleigual";
  static constexpr std::string_view kSymbol = "Dobleigual";

  explicit Dobleigual(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  void siguiente();
  void comprueba();
  void clickOKListener(int k);
  void limpia();
  void desmarca();
  void fin();

  std::string tipo = "a";
  // The numbers to ask, shuffled.
  std::vector<std::string> num_array;
  unsigned numpreg = 0;
  unsigned numero = 0;
  unsigned total = 0;
  // The box (1 to 4) the keypad writes into.
  int bound = 1;
  TecladoNumPtr teclado;

  // Box 0 is the number, cuadro_solucion; 1 to 4 the two sums.
  engine::ContainerPtr cuadro(int k) const;
  engine::TextFieldPtr solucion(int k) const;

 private:
  void readParameters(const std::string& parameters);
  void bindTo(int k);

  AnswerBoxes sums_{*this, 1, 4};
  engine::Connections taps_;
};

}  // namespace sumaventura
