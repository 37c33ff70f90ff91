#pragma once
// The grown-ups' gate, laid over the options screen: a button held for
// three seconds of game time while a ring fills (letting go early empties
// it), then a multiplication a young child cannot work out, typed on the
// numeric keypad. The right product raises kGateOpened, a wrong one
// kGateRefused; each opening draws a new question once the hold is done.
//
// Art ("ParentsGate"): `hold` (its button `btn_hold` and the ring's pieces
// `lit_0` … `lit_<kRingPieces - 1>`) and `question` (`txt_operation`, the
// answer box `answer` with its `txt_resultado`, the keypad `teclado`).

#include <string>

#include "engine/display/text_field.h"
#include "engine/time/clock.h"
#include "engine/timeline/clip.h"
#include "kit/teclado_num.h"

namespace sumaventura {

inline const std::string kGateOpened = "GATE_OPENED", kGateRefused = "GATE_REFUSED";

class ParentsGate : public engine::Clip {
 public:
  static constexpr int kHoldFrames = 3 * engine::kFrameRate;
  static constexpr int kRingPieces = 20;

  ParentsGate();

  // Shows the gate at its hold step with an empty ring.
  void open();
  // Hides it; a hold or a question in progress is dropped.
  void close();

  bool asking() const { return asking_; }
  // The question's factors, drawn from the shared random source when the
  // hold is done: both 11 to 19, or 11 to 99 by 6 to 9.
  int factorA() const { return a_; }
  int factorB() const { return b_; }
  // Ring pieces lit now.
  int litPieces() const { return lit_; }

 private:
  void press();
  void release();
  void tick();
  void light(int pieces);
  void ask();
  void submit();

  uint64_t pressedAt_ = 0;
  bool asking_ = false;
  int lit_ = 0;
  int a_ = 0, b_ = 0;
  engine::TextFieldPtr answer_;
  TecladoNumPtr keypad_;
  engine::Connection press_, release_, tick_, submit_;
};

}  // namespace sumaventura
