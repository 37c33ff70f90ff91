/*
 * One random number per particle sets its turning speed, pulse, size and first opacity together,
 * so larger digits start more opaque and move more slowly. The constructor picks the digit and
 * subscribes step() to the frame event.
 */
#include "kit/number_particle.h"

#include "engine/library/library.h"
#include "engine/render/drawn_soon.h"
#include "engine/time/random.h"
#include "engine/time/timer.h"
#include "kit/images.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

std::string digitSymbol(int digit) { return "particle_smoke_number_" + std::to_string(digit); }
double sizeFor(double randomValue) { return 1.2 - randomValue / 2; }

}  // namespace

NumberParticle::NumberParticle() {
  randomValue_ = engine::random().next();
  speed_ = 0.08 * randomValue_;
  int digit = static_cast<int>(Utils::rndMinMax(0, 9));
  addChild(Images::getImage(digitSymbol(digit)));
  scaleX = scaleY = sizeFor(randomValue_);
  // A random value of 0.5 gives opacity 0.25, scale 0.95 and speed 0.04.
  alpha = 0.5 - randomValue_ / 2;
  frame_ = engine::onEnterFrame([this] { step(); });
}

void NumberParticle::drawAllSoon() {
  // Sizes a tenth apart: rasters come in steps of a quarter octave, wider.
  for (int digit = 0; digit <= 9; ++digit)
    for (double r = 0; r <= 1.001; r += 0.2) {
      // Six sizes per digit, 1.2 down to 0.7.
      auto standIn = engine::library().create(digitSymbol(digit));
      standIn->scaleX = standIn->scaleY = sizeFor(r);
      engine::drawSoon(standIn);
    }
}

void NumberParticle::step() {
  rotation += 2 * randomValue_;
  alpha -= speed_;
  // Turning round after the overshoot brings the next step back inside.
  if (alpha <= 0 || alpha >= 1) speed_ = -speed_;
}

}  // namespace sumaventura
