/*
 * Moves numeric values from begin to finish, one frame's worth of time per updateAll(). Every
 * change of time goes through setTime(), which computes the eased position and hands it to the
 * setter if the owner still lives. The shared active list keeps playing tweens alive; stopping
 * merely clears a flag, and the next updateAll() drops the tween from the list.
 */
#include "engine/time/tween.h"

#include <algorithm>
#include <vector>

#include "engine/time/clock.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<Tween>>& active() {
  static std::vector<std::shared_ptr<Tween>> tweens;
  return tweens;
}
}  // namespace

bool setNodeProperty(Node& n, const std::string& p, double v) {
  if (p == "x") n.x = v;
  else if (p == "y") n.y = v;
  else if (p == "scaleX") n.scaleX = v;
  else if (p == "scaleY") n.scaleY = v;
  else if (p == "rotation") n.rotation = v;
  else if (p == "alpha") n.alpha = v;
  else if (p == "width") n.setWidth(v);
  else if (p == "height") n.setHeight(v);
  else return false;
  return true;
}

double nodeProperty(const Node& n, const std::string& p) {
  if (p == "x") return n.x;
  if (p == "y") return n.y;
  if (p == "scaleX") return n.scaleX;
  if (p == "scaleY") return n.scaleY;
  if (p == "rotation") return n.rotation;
  if (p == "alpha") return n.alpha;
  if (p == "width") return n.width();
  if (p == "height") return n.height();
  return 0;
}

Tween::Tween(std::weak_ptr<const void> owner, Setter set, Ease ease, double b, double f, double d)
    : owner_(std::move(owner)), set_(std::move(set)), ease_(ease), begin_(b), finish_(f),
      duration_(std::max(0.0, d)) {}

std::shared_ptr<Tween> Tween::create(const NodePtr& target, const std::string& property, Ease ease,
                                     double begin, double finish, double seconds) {
  // The setter holds a raw pointer so that the tween does not keep its target alive. That relies
  // on setTime() checking the owner before it calls the setter.
  Node* raw = target.get();
  // The setter only runs while the owner (the target) is alive.
  auto t = create(std::weak_ptr<const void>(target),
                  [raw, property](double v) { setNodeProperty(*raw, property, v); }, ease, begin, finish,
                  seconds);
  return t;
}

std::shared_ptr<Tween> Tween::create(std::weak_ptr<const void> owner, Setter set, Ease ease, double begin,
                                     double finish, double seconds) {
  auto t = std::shared_ptr<Tween>(new Tween(std::move(owner), std::move(set), ease, begin, finish, seconds));
  t->start();
  return t;
}

void Tween::enlist() {
  auto& a = active();
  auto me = shared_from_this();
  // A tween stopped and resumed between two passes is still listed; a second entry would advance
  // it twice a frame.
  if (std::find(a.begin(), a.end(), me) == a.end()) a.push_back(me);
}

void Tween::setTime(double t) {
  time_ = std::clamp(t, 0.0, duration_);
  // With no duration the value goes straight to finish, even from start(); the finish event still
  // waits for the next update().
  double k = duration_ > 0 ? time_ / duration_ : 1.0;
  position_ = begin_ + (finish_ - begin_) * ease(ease_, k);
  if (owner_.expired()) {
    playing_ = false;
    return;
  }
  set_(position_);
}

void Tween::start() {
  playing_ = true;
  setTime(0);
  // setTime() clears playing_ when the owner is gone, and such a tween must not be listed.
  if (playing_) enlist();
}

void Tween::stop() { playing_ = false; }

void Tween::resume() {
  // A tween that reached its end has nothing left to resume; use start() to replay it.
  if (owner_.expired() || time_ >= duration_) return;
  playing_ = true;
  enlist();
}

void Tween::rewind() {
  playing_ = false;
  setTime(0);
}

// Sends the finish event but no change event, and neither once the owner is gone.
void Tween::fforward() {
  setTime(duration_);
  bool wasLive = !owner_.expired();
  playing_ = false;
  if (wasLive) dispatchEvent(kMotionFinish);
}

// Always restarts from the swapped begin: a 0 to 100 tween stopped at 30 jumps to 100 and then
// runs to 0.
void Tween::yoyo() {
  std::swap(begin_, finish_);
  start();
}

void Tween::continueTo(double finish, double seconds) {
  // Starting from the current position avoids a jump: a 0 to 100 tween at 40, continued to 200,
  // runs from 40 to 200.
  begin_ = position_;
  finish_ = finish;
  duration_ = std::max(0.0, seconds);
  start();
}

void Tween::update() {
  if (!playing_) return;
  // Snap the last step: whole frames must land exactly on the duration.
  double t = time_ + kFrameSeconds;
  // Adding up frame lengths can fall a rounding error short of the duration, which would cost one
  // more frame; the 1e-9 margin absorbs it.
  setTime(t > duration_ - 1e-9 ? duration_ : t);
  if (!playing_) return;  // the target is gone
  dispatchEvent(kMotionChange);
  // A change listener may have stopped or restarted the tween. A restart sets time_ back to 0, so
  // no finish event is sent for the old run.
  if (time_ >= duration_ && playing_) {
    playing_ = false;
    if (!owner_.expired()) dispatchEvent(kMotionFinish);
  }
}

void Tween::updateAll() {
  // Tweens started during this pass wait for the next frame.
  auto snapshot = active();
  // The snapshot shares ownership, so a tween survives its own update even if a listener calls
  // clearAll(). One stopped earlier in the pass returns at once.
  for (auto& t : snapshot) t->update();
  std::erase_if(active(), [](const auto& t) { return !t->playing_; });
}

void Tween::clearAll() { active().clear(); }

// Counts tweens stopped since the last updateAll() too, as they are still listed.
size_t Tween::activeCount() { return active().size(); }

}  // namespace engine
