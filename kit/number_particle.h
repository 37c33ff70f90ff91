#pragma once
// A floating digit of the number fog: it turns slowly and pulses between
// transparent and opaque until its overlay is removed.

#include "engine/timeline/clip.h"

namespace sumaventura {

class NumberParticle : public engine::Clip {
 public:
  // Holds "particle_smoke_number_" followed by a drawn digit.
  NumberParticle();

  // Hands every digit, at every size a particle takes, to drawSoon(): a
  // burst shows on the frame after a tap, too soon to make them then.
  static void drawAllSoon();

  double randomValue() const { return randomValue_; }
  double speed() const { return speed_; }  // opacity change per frame

 private:
  void step();

  double randomValue_;
  double speed_;
  engine::Connection frame_;
};

}  // namespace sumaventura
