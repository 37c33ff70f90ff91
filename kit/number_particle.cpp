#include "kit/number_particle.h"

#include "engine/time/random.h"
#include "engine/time/timer.h"
#include "kit/images.h"
#include "kit/utils.h"

namespace sumaventura {

NumberParticle::NumberParticle() {
  randomValue_ = engine::random().next();
  speed_ = 0.08 * randomValue_;
  int digit = static_cast<int>(Utils::rndMinMax(0, 9));
  addChild(Images::getImage("particle_smoke_number_" + std::to_string(digit)));
  scaleX = scaleY = 1.2 - randomValue_ / 2;
  alpha = 0.5 - randomValue_ / 2;
  frame_ = engine::onEnterFrame([this] { step(); });
}

void NumberParticle::step() {
  rotation += 2 * randomValue_;
  alpha -= speed_;
  if (alpha <= 0 || alpha >= 1) speed_ = -speed_;
}

}  // namespace sumaventura
