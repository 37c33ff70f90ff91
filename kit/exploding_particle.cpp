/*
 * Random draws in the constructor fix a particle's size, lift and drift; a frame callback then
 * moves and fades it until it removes itself.
 */
#include "kit/exploding_particle.h"

#include "engine/time/random.h"
#include "engine/time/timer.h"

namespace sumaventura {

ExplodingParticle::ExplodingParticle(engine::NodePtr picture) {
  auto& rnd = engine::random();
  randomValue_ = rnd.next();
  // Between -40 and -45, negative being upwards; gravity turns the rise into a fall after eight or
  // nine frames.
  force_ = -VELOCITY - rnd.next() * 5;
  spread_ = rnd.next() * 5;
  if (rnd.next() < 0.5) spread_ = -spread_;
  scaleX = scaleY = 0.5 - randomValue_ / 2;
  if (picture) addChild(std::move(picture));
  frame_ = engine::onEnterFrame([this] { step(); });
}

void ExplodingParticle::step() {
  x += spread_;
  y += force_;
  force_ += GRAVITY;
  alpha -= kFade;
  if (alpha > 0) return;
  frame_.disconnect();
  if (auto* p = parent()) p->removeChild(this);
  dispatchEvent(kParticleDestroyed);
}

}  // namespace sumaventura
