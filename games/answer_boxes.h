#pragma once
// The numbered answer boxes of a screen, "cuadro_solucion1" … each holding
// the text field "solucion": the keypad writes into one of them at a time,
// and that one alone is marked. A box the art lacks is logged once by the
// game's part lookup and skipped.

#include "engine/display/container.h"
#include "engine/display/text_field.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class AnswerBoxes {
 public:
  // Boxes first to last of the game's screen, which outlives this.
  AnswerBoxes(const Game& screen, int first, int last) : screen_(screen), first_(first), last_(last) {}

  int first() const { return first_; }
  int last() const { return last_; }
  engine::ContainerPtr box(int k) const;
  engine::TextFieldPtr field(int k) const;
  // Empties every box.
  void clear() const;
  void unmark() const;
  // Box k alone marked, and the keypad writing into it.
  void bind(TecladoNum& keypad, int k) const;

 private:
  const Game& screen_;
  int first_, last_;
};

}  // namespace sumaventura
