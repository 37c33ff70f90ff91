#include "kit/effect.h"

#include "engine/audio/audio.h"
#include "engine/time/tween.h"
#include "progress/progress.h"

namespace sumaventura {

void playEffectSound(const std::string& name) { engine::audio().play(name, 0, storedVolume()); }

std::shared_ptr<Effect> Effect::create(const engine::NodePtr& target, std::optional<engine::Point> position,
                                       std::optional<engine::Rect> area) {
  return std::shared_ptr<Effect>(new Effect(target, position, area));
}

Effect::Effect(const engine::NodePtr& target, std::optional<engine::Point> position,
               std::optional<engine::Rect> area)
    : target_(target), container_(std::make_shared<engine::Container>()) {
  double w = target ? target->width() : 0, h = target ? target->height() : 0;
  position_ = position.value_or(engine::Point{w / 2, h / 2});
  area_ = area.value_or(engine::Rect{0, 0, w, h});
  container_->mouseEnabled = container_->mouseChildren = false;
  if (target && target->parent()) {
    container_->x = target->x;
    container_->y = target->y;
    target->parent()->addChild(container_);
  }
}

void Effect::clickEffect(double scale) {
  playEffectSound("sound_click");
  clear();  // draws nothing
  auto t = target_.lock();
  if (!t) return;
  engine::Tween::create(t, "scaleX", engine::Ease::ElasticOut, scale + 0.2, scale, 0.8);
  engine::Tween::create(t, "scaleY", engine::Ease::ElasticOut, scale + 0.2, scale, 0.8);
}

void Effect::vibrate() {
  playEffectSound("sound_boing");
  clear();
  auto t = target_.lock();
  if (!t) return;
  engine::Tween::create(t, "x", engine::Ease::ElasticOut, t->x + 20, t->x, 0.2);
}

void Effect::swordChing() {
  playEffectSound("sound_clang");
  clear();
}

void Effect::muhaha() {
  playEffectSound("sound_muhaha");
  clear();
}

void Effect::cheers() {
  playEffectSound("sound_cheers");
  clear();
}

void Effect::kaboomaii() {
  playEffectSound("sound_kaboomaii");
  clear();
}

void Effect::clear() {
  if (auto* p = container_->parent()) p->removeChild(container_.get());
}

}  // namespace sumaventura
