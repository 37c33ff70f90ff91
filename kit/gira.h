#pragma once
// Clips that rock about their origin, ±4 degrees, for ever: Gira swings
// fast, GiraSuave slowly (the statistics blocks derive from it) and, being
// decoration, holds still while nobody plays (engine::Input::quiet).

#include <memory>

#include "engine/time/timer.h"
#include "engine/time/tween.h"
#include "engine/timeline/clip.h"

namespace sumaventura {

class Gira : public engine::Clip {
 public:
  static constexpr double kAngle = 4;  // degrees either side
  static constexpr double kFastSwing = 0.4, kSlowSwing = 9.6;  // seconds per swing

  // art: the clip's own timeline (none: an empty clip).
  explicit Gira(std::shared_ptr<const engine::TimelineDef> art = {});

  double angle_a() const { return angle_a_; }  // where the first swing starts
  double angle_b() const { return angle_b_; }  // and where it ends
  const engine::TweenPtr& tween() const { return tween_; }

  // Stops the swing and takes the clip away from its parent.
  void destruct();

 protected:
  Gira(std::shared_ptr<const engine::TimelineDef> art, double swingSeconds);
  // From now on the swing holds while input is quiet and goes on from there.
  void restWhenQuiet();

 private:
  double angle_a_, angle_b_;
  // The tween's owner: it lives exactly as long as this clip (a shared
  // pointer to the clip itself does not exist yet in the constructor).
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
  engine::TweenPtr tween_;
  engine::Connection turn_;
  engine::Connection rest_;
  bool resting_ = false;
};

class GiraSuave : public Gira {
 public:
  explicit GiraSuave(std::shared_ptr<const engine::TimelineDef> art = {}) : Gira(std::move(art), kSlowSwing) {
    // A slow rock looks the same at the decoration's rate.
    ambient = true;
    restWhenQuiet();
  }
};

}  // namespace sumaventura
