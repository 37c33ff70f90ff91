/*
 * Plays the sounds and short animations that answer a tap or a judged answer. Effect::create lays
 * an overlay over the target's parent, at the target's position, and each effect method draws into
 * it or works on the target itself. The overlay owns the effect while the effect holds only weak
 * links back, so removing the overlay can end both. explode, breakGlass and okCheck dispatch
 * kComplete when they run to their end, but not if the overlay was taken away first. Without a
 * parent there is no overlay, and little more than the sound remains.
 */
#include "kit/effect.h"

#include <map>

#include "engine/audio/audio.h"
#include "engine/display/shape.h"
#include "engine/time/random.h"
#include "engine/time/timer.h"
#include "engine/time/tween.h"
#include "engine/timeline/clip.h"
#include "kit/answer_cue.h"
#include "kit/exploding_particle.h"
#include "kit/images.h"
#include "kit/number_particle.h"
#include "kit/utils.h"
#include "progress/progress.h"

namespace sumaventura {

namespace {

// The overlay owns its effect: whoever removes the overlay ends the effect.
class Overlay final : public engine::Container {
 public:
  explicit Overlay(std::shared_ptr<Effect> effect) : effect_(std::move(effect)) {}

 private:
  std::shared_ptr<Effect> effect_;
};

constexpr double kGlassFade = 0.05;  // opacity lost per frame

// The shake running on each target, so that a shake started during another
// one goes back to where that one would have ended: taps in quick
// succession never walk the target sideways.
std::map<std::weak_ptr<engine::Node>, std::weak_ptr<engine::Tween>, std::owner_less<>>& shakes() {
  static std::map<std::weak_ptr<engine::Node>, std::weak_ptr<engine::Tween>, std::owner_less<>> running;
  std::erase_if(running, [](const auto& entry) { return entry.first.expired() || entry.second.expired(); });
  return running;
}

}  // namespace

void playEffectSound(const std::string& name) { engine::audio().play(name, 0, storedVolume()); }

std::shared_ptr<Effect> Effect::create(const engine::NodePtr& target, std::optional<engine::Point> position,
                                       std::optional<engine::Rect> area) {
  auto effect = std::shared_ptr<Effect>(new Effect(target, position, area));
  // The overlay shares the target's origin, so positions inside it are offsets from the target's x
  // and y. It ignores the mouse, so that taps still reach what lies below.
  if (target && target->parent()) {
    auto overlay = std::make_shared<Overlay>(effect);
    overlay->mouseEnabled = overlay->mouseChildren = false;
    overlay->x = target->x;
    overlay->y = target->y;
    target->parent()->addChild(overlay);
    effect->overlay_ = overlay;
    effect->startedOnStage_ = overlay->onStage();
  }
  return effect;
}

Effect::Effect(const engine::NodePtr& target, std::optional<engine::Point> position,
               std::optional<engine::Rect> area)
    : target_(target) {
  double w = target ? target->width() : 0, h = target ? target->height() : 0;
  position_ = position.value_or(engine::Point{w / 2, h / 2});
  area_ = area.value_or(engine::Rect{0, 0, w, h});
  // The shape cues go where the target really shows, whatever its
  // registration point, unless the caller named the spot.
  cueArea_ = area_;
  if (target && !area) {
    // getBounds answers in the parent's coordinates, and taking off the target's position turns
    // that into overlay coordinates. A picture 80 wide drawn round its own centre at x = 100 has
    // bounds from 60, so the cue area starts at -40 and its centre falls on 0.
    cueArea_ = target->getBounds(target->parent());
    cueArea_.x -= target->x;
    cueArea_.y -= target->y;
  }
  cueCentre_ = position.value_or(
      engine::Point{cueArea_.x + cueArea_.width / 2, cueArea_.y + cueArea_.height / 2});
}

// Spreads particles evenly round position_, using only the size of area_. With position 50 and
// width 100, x falls between 0 and 100.
void Effect::placeLikeBurst(engine::Node& particle) const {
  auto& rnd = engine::random();
  particle.x = position_.x + engine::roundHalfUp(rnd.next() * area_.width) - area_.width / 2;
  particle.y = position_.y + engine::roundHalfUp(rnd.next() * area_.height) - area_.height / 2;
}

// An effect that began off the stage may run on there; one that began on the stage counts as
// removed once it leaves it.
bool Effect::stillPlaced(const engine::Container& overlay) const {
  return overlay.parent() && (!startedOnStage_ || overlay.onStage());
}

// The cue goes beside the overlay, not into it. Inside, it would fade along with the glass, and it
// would count as a child when the overlay is tested for being empty.
void Effect::showCue(const std::shared_ptr<AnswerCue>& cue) const {
  auto overlay = overlay_.lock();
  if (!overlay || !overlay->parent()) return;
  cue->placeIn(*overlay->parent(), overlay->x, overlay->y);
}

// The placement is checked before clear(), which takes the overlay off its parent and would make
// the answer false. The caller must hold a shared pointer to the overlay: it keeps this effect
// alive through the dispatch after the removal.
void Effect::finish(const engine::Container& overlay) {
  bool placed = stillPlaced(overlay);
  clear();
  if (placed) dispatchEvent(kComplete);
}

void Effect::explode() {
  playEffectSound("sound_magic");
  // One particle for every 5000 square units, plus one so that even a tiny area gets a burst and
  // therefore an end. An area of 100 by 100 gives 3.
  particle_num_ = 1 + static_cast<int>(engine::roundHalfUp(area_.width * area_.height / 5000));
  if (auto t = target_.lock()) t->visible = false;
  auto overlay = overlay_.lock();
  if (!overlay) return;
  static const char* const kPictures[] = {"particle_square", "particle_circle", "particle_circle_b"};
  for (int i = 0; i < particle_num_; ++i) {
    auto picture = Images::getImage(kPictures[static_cast<int>(Utils::rndMinMax(0, 2))]);
    auto particle = std::make_shared<ExplodingParticle>(picture);
    burst_ += particle->on(kParticleDestroyed, [this] { particleGone(); });
    placeLikeBurst(*particle);
    overlay->addChild(particle);
  }
  showCue(AnswerCue::right(cueArea_, cueCentre_));
}

// Runs for each destroyed particle, but goes on only when the overlay has no children left, so
// kComplete follows the last one.
void Effect::particleGone() {
  auto overlay = overlay_.lock();
  if (!overlay || overlay->numChildren() > 0) return;
  burst_.clear();
  finish(*overlay);
}

void Effect::breakGlass() {
  playEffectSound("sound_glass");
  auto overlay = overlay_.lock();
  if (!overlay) return;
  auto& rnd = engine::random();
  auto glass = Images::getImage("texture_brokenglass");
  // The scale, between 1 and 1.6, is set before the width and height are read, because the
  // placement below needs the enlarged size. The random shift to the left keeps position_ within
  // the width of the glass, and the mask cuts off what reaches beyond area_.
  glass->scaleX = glass->scaleY = 1 + rnd.next() * 0.6;
  glass->x = position_.x - rnd.next() * glass->width();
  glass->y = position_.y - glass->height() / 2;
  auto mask = std::make_shared<engine::Shape>(area_, 0xFFFFFF);
  glass->setMask(mask);
  overlay->addChild(mask);
  overlay->addChild(glass);
  fade_ = engine::onEnterFrame([this] { fadeGlass(); });
  showCue(AnswerCue::wrong(cueArea_));
}

void Effect::fadeGlass() {
  auto overlay = overlay_.lock();
  if (!overlay || !stillPlaced(*overlay)) {
    // The owner took the glass away: it goes, without "COMPLETE".
    fade_.disconnect();
    clear();
    return;
  }
  // From full opacity this takes about 20 frames.
  overlay->alpha -= kGlassFade;
  if (overlay->alpha > 0) return;
  fade_.disconnect();
  finish(*overlay);
}

void Effect::okCheck() {
  playEffectSound("sound_tick");
  auto overlay = overlay_.lock();
  if (!overlay) return;
  auto check = Images::getImage("texture_okcheck");
  double w = check->width();
  // A check without size (missing art) keeps its own scale.
  double scale = w > 0 ? area_.width / w - 0.1 : 1;
  check->scaleX = check->scaleY = scale;
  check->x = position_.x + check->width() / 4;
  check->y = position_.y;
  overlay->addChild(check);
  check_ = check;
  watch_ = engine::onEnterFrame([this] { watchCheck(); });
}

// Waits for the last frame of an animated tick, then reports once. The overlay is not cleared
// here, so the tick stays until its owner removes it.
void Effect::watchCheck() {
  auto check = check_.lock();
  auto overlay = overlay_.lock();
  if (!check || !overlay || !stillPlaced(*overlay)) {
    watch_.disconnect();
    return;
  }
  // A still picture shows its only frame at once.
  auto* clip = dynamic_cast<const engine::Clip*>(check.get());
  if (clip && clip->currentFrame() != clip->totalFrames()) return;
  watch_.disconnect();
  dispatchEvent(kComplete);
}

// Jumps to 0.2 above the given scale and springs back to it, so scale must be the size at which
// the target should rest.
void Effect::clickEffect(double scale) {
  playEffectSound("sound_click");
  dropOverlayIfUnused();
  auto t = target_.lock();
  if (!t) return;
  engine::Tween::create(t, "scaleX", engine::Ease::ElasticOut, scale + 0.2, scale, 0.8);
  engine::Tween::create(t, "scaleY", engine::Ease::ElasticOut, scale + 0.2, scale, 0.8);
}

void Effect::vibrate() {
  playEffectSound("sound_boing");
  // The cue needs the overlay to find its place and parent, so it is shown before the overlay is
  // given up.
  showCue(AnswerCue::wrong(cueArea_));
  dropOverlayIfUnused();
  auto t = target_.lock();
  if (!t) return;
  double home = t->x;
  auto& running = shakes();
  if (auto it = running.find(t); it != running.end())
    if (auto shaking = it->second.lock(); shaking && shaking->playing()) {
      // If the target rests at 100 and a second shake starts while it stands at 112, home is still
      // 100. The old tween is stopped so that two of them do not both write x.
      home = shaking->finish();
      shaking->stop();
    }
  running[t] = engine::Tween::create(t, "x", engine::Ease::ElasticOut, home + 20, home, 0.2);
}

void Effect::swordChing() {
  playEffectSound("sound_clang");
  dropOverlayIfUnused();
}

void Effect::muhaha() {
  playEffectSound("sound_muhaha");
  dropOverlayIfUnused();
}

void Effect::cheers() {
  playEffectSound("sound_cheers");
  dropOverlayIfUnused();
}

void Effect::kaboomaii() {
  playEffectSound("sound_kaboomaii");
  dropOverlayIfUnused();
}

// Adds ten drifting numbers without a sound, and dispatches no kComplete of its own.
void Effect::numberFog() {
  particle_num_ = 10;
  auto overlay = overlay_.lock();
  if (!overlay) return;
  for (int i = 0; i < particle_num_; ++i) {
    auto particle = std::make_shared<NumberParticle>();
    placeLikeBurst(*particle);
    overlay->addChild(particle);
  }
}

void Effect::dropOverlayIfUnused() {
  if (overlay_.expired()) return;
  // Waiting for the next frame lets the calling method finish before the overlay, and perhaps this
  // effect with it, goes away. It also lets another effect started right afterwards fill the
  // overlay, which is then kept.
  tidy_ = engine::onEnterFrame([this] {
    tidy_.disconnect();
    if (auto overlay = overlay_.lock(); overlay && overlay->numChildren() == 0) clear();
  });
}

void Effect::clear() {
  // The local pointer keeps the overlay, and through it this effect, alive until the function
  // returns.
  auto overlay = overlay_.lock();
  if (!overlay) return;
  if (auto* p = overlay->parent()) p->removeChild(overlay.get());
}

}  // namespace sumaventura
