#include "shell/map_button.h"


#include "engine/library/library.h"
#include "engine/log/log.h"

namespace sumaventura {

MapButton::MapButton() : Clip(engine::library().timeline("map_btn_alt_num")) {
  addFrameScript(1, [this] {
    stop();
    raiseFog();
  });
  addFrameScript(kCompletedFrame, [this] { clearFog(); });
  addFrameScript(kPerfectFrame, [this] { clearFog(); });
}

engine::ContainerPtr MapButton::fog() const {
  auto effect = fog_.lock();
  return effect ? effect->container() : nullptr;
}

engine::Rect MapButton::drawnBounds() const {
  auto overlay = fog();
  std::optional<engine::Rect> out;
  for (auto& child : children()) {
    if (child == overlay || child->isMask()) continue;
    auto b = child->boundsIn(this);
    if (b) out = out ? out->united(*b) : *b;
  }
  return localMatrix().mapRect(out.value_or(engine::Rect{}));
}

void MapButton::raiseFog() {
  if (fog()) return;
  auto area = getChildByName("area");
  if (!area) {
    engine::logWarning("map", "stage button \"" + name + "\" has no \"area\"");
    return;
  }
  auto effect = Effect::create(area, engine::Point{70, 40}, engine::Rect{0, 0, 120, 60});
  effect->numberFog();
  fog_ = effect;
  // The face stays above its fog, so the digits float behind it. The fog
  // goes just under the face rather than trading places with it, so what
  // the art draws on the face (the stage's number) stays on top.
  if (auto overlay = effect->container(); overlay && overlay->parent() == this)
    setChildIndex(overlay.get(), getChildIndex(area.get()));
}

void MapButton::clearFog() {
  if (auto effect = fog_.lock()) effect->clear();
  fog_.reset();
}

void registerMapClasses() {
  engine::library().registerClass("map_btn_alt_num", [] { return std::make_shared<MapButton>(); });
}

}  // namespace sumaventura
