/*
 * Swings a clip between two opposite angles with a tween that turns round at each finish.
 * restWhenQuiet optionally ties the swing to the input's quiet state, and destruct stops both
 * before removing the clip.
 */
#include "kit/gira.h"

#include "engine/input/input.h"
#include "engine/time/random.h"

namespace sumaventura {

Gira::Gira(std::shared_ptr<const engine::TimelineDef> art) : Gira(std::move(art), kFastSwing) {}

Gira::Gira(std::shared_ptr<const engine::TimelineDef> art, double swingSeconds) : Clip(std::move(art)) {
  // About six in ten start at -kAngle, so clips side by side don't all swing in step.
  bool forward = engine::random().next() > 0.4;
  angle_a_ = forward ? -kAngle : kAngle;
  angle_b_ = -angle_a_;
  tween_ = engine::Tween::create(
      life_, [this](double v) { rotation = v; }, engine::Ease::QuadInOut, angle_a_, angle_b_, swingSeconds);
  // Each swing ends by starting the way back.
  turn_ = tween_->on(engine::kMotionFinish, [this] { tween_->yoyo(); });
}

void Gira::restWhenQuiet() {
  rest_ = engine::onEnterFrame([this] {
    bool quiet = engine::input().quiet();
    // Acts only on a change, so stop and resume are not repeated every frame.
    if (quiet == resting_) return;
    resting_ = quiet;
    if (quiet) tween_->stop();
    else tween_->resume();
  });
}

void Gira::destruct() {
  rest_.disconnect();
  tween_->stop();
  if (auto* p = parent()) p->removeChild(this);
}

}  // namespace sumaventura
