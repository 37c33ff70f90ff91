#pragma once
// One particle of a burst: thrown upwards with a little sideways drift,
// pulled down by gravity, fading out; on its 17th frame it takes itself away
// and says so.

#include <string>

#include "engine/timeline/clip.h"

namespace sumaventura {

inline const std::string kParticleDestroyed = "PARTICLE_DESTROYED";

class ExplodingParticle : public engine::Clip {
 public:
  static constexpr double VELOCITY = 40;  // units per frame, upwards
  static constexpr double GRAVITY = 5;    // added to the vertical speed each frame
  static constexpr double kFade = 0.06;   // opacity lost per frame

  // Wraps the picture; the particle moves from its first frame on.
  explicit ExplodingParticle(engine::NodePtr picture);

  double randomValue() const { return randomValue_; }
  double force() const { return force_; }    // vertical speed
  double spread() const { return spread_; }  // horizontal speed

 private:
  void step();

  double randomValue_;
  double force_;
  double spread_;
  engine::Connection frame_;
};

}  // namespace sumaventura
