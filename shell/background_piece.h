#pragma once
// The floating shapes of the background decoration: each drifts sideways at
// its own speed, swings up and down, and wraps round at the screen's edges.

#include "engine/timeline/clip.h"

namespace sumaventura {

class BackgroundPiece : public engine::Clip {
 public:
  // symbol: "Square", "Circle" or "Circle_B".
  explicit BackgroundPiece(const std::string& symbol);

  // One frame of motion (run by the piece's own per-frame callback).
  void step();

  double speed() const { return speed_; }
  double angleStep() const { return angleStep_; }
  double radius() const { return radius_; }

  static void registerClasses();

 private:
  double speed_;
  double angleStep_;
  double radius_;
  double angle_ = 0;
  engine::Connection frame_;
};

}  // namespace sumaventura
