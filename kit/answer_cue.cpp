#include "kit/answer_cue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/time/easing.h"
#include "engine/time/timer.h"
#include "kit/images.h"

namespace sumaventura {

namespace {

// Sizes the pictures are drawn at (their declared boxes).
constexpr double kBadgeArt = 100;  // fx_cross_badge: diameter
constexpr double kRingArt = 88;    // fx_ring: radius of the ring's middle
constexpr double kStarArt = 60;    // fx_star: width
constexpr int kStars = 8;

// 0 before t0, 1 after t1, straight between.
double ramp(double t, double t0, double t1) { return std::clamp((t - t0) / (t1 - t0), 0.0, 1.0); }
double lerp(double a, double b, double k) { return a + (b - a) * k; }

}  // namespace

std::shared_ptr<AnswerCue> AnswerCue::wrong(const engine::Rect& area) {
  auto cue = std::shared_ptr<AnswerCue>(new AnswerCue(Kind::Wrong, kWrongFrames));
  // Big enough to read at arm's length on a small box, never swamping a
  // large picture; it sits on the corner so the wrong answer stays legible.
  cue->size_ = std::clamp(0.8 * std::min(area.width, area.height), 96.0, 140.0);
  cue->centre_ = {area.x + area.width - cue->size_ * 0.15, area.y + cue->size_ * 0.15};
  cue->addPart(Images::getImage("fx_cross_badge"));
  cue->pose();
  return cue;
}

std::shared_ptr<AnswerCue> AnswerCue::right(const engine::Rect& area, engine::Point centre) {
  auto cue = std::shared_ptr<AnswerCue>(new AnswerCue(Kind::Right, kRightFrames));
  cue->size_ = std::clamp(0.55 * std::max(area.width, area.height), 60.0, 260.0);
  cue->centre_ = centre;
  cue->addPart(Images::getImage("fx_ring"));
  // Evenly spread, so that the cue draws nothing from the shared random
  // source and leaves the games' questions as they were.
  for (int i = 0; i < kStars; ++i)
    cue->addPart(Images::getImage("fx_star"), (i + 0.5) * 2 * std::numbers::pi / kStars);
  cue->pose();
  return cue;
}

void AnswerCue::addPart(const engine::NodePtr& node, double angle) {
  if (!node) return;
  addChild(node);
  parts_.push_back({node, angle});
}

void AnswerCue::placeIn(engine::Container& parent, double px, double py) {
  mouseEnabled = mouseChildren = false;
  x = px;
  y = py;
  parent.addChild(self());
  startedOnStage_ = onStage();
  frame_ = engine::onEnterFrame([this] { step(); });
}

void AnswerCue::step() {
  bool gone = startedOnStage_ && !onStage();
  if (!gone && ++age_ < frames_) {
    pose();
    return;
  }
  frame_.disconnect();
  if (auto* p = parent()) p->removeChild(this);
}

void AnswerCue::pose() {
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (kind_ == Kind::Wrong) poseWrong(parts_[i]);
    else poseRight(parts_[i], i == 0);
  }
}

void AnswerCue::poseWrong(Part& badge) const {
  // Pops in past its size, settles, holds, then fades over the last 6 frames.
  double t = age_;
  double pop = t < 3 ? lerp(0.3, 1.2, engine::ease(engine::Ease::QuadOut, t / 3)) : lerp(1.2, 1, ramp(t, 3, 5));
  auto& n = *badge.node;
  n.scaleX = n.scaleY = pop * size_ / kBadgeArt;
  n.x = centre_.x;
  n.y = centre_.y;
  n.alpha = 1 - ramp(t, 12, kWrongFrames);
}

void AnswerCue::poseRight(Part& part, bool ring) const {
  double t = age_;
  auto& n = *part.node;
  if (ring) {
    // Spreads from the answer out past its edges, then fades.
    n.scaleX = n.scaleY = lerp(0.35, 1, engine::ease(engine::Ease::QuadOut, ramp(t, 0, 9))) * size_ / kRingArt;
    n.x = centre_.x;
    n.y = centre_.y;
    n.alpha = 1 - ramp(t, 6, kRightFrames - 1);
    return;
  }
  double star = std::clamp(size_ * 0.42, 36.0, 84.0) / kStarArt;
  double reach = size_ * lerp(0.6, 1.6, engine::ease(engine::Ease::QuadOut, ramp(t, 0, kRightFrames - 1)));
  n.scaleX = n.scaleY = star * lerp(0.5, 1, ramp(t, 0, 3));
  n.x = centre_.x + reach * std::cos(part.angle);
  n.y = centre_.y + reach * std::sin(part.angle);
  n.rotation = 8 * t;
  n.alpha = 1 - ramp(t, 8, kRightFrames - 1);
}

}  // namespace sumaventura
