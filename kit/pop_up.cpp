#include "kit/pop_up.h"

#include "engine/display/stage.h"
#include "engine/library/library.h"

namespace sumaventura {

PopUp::PopUp(const std::string& symbol, const std::string& popName, const engine::ContainerPtr& owner)
    : Clip(engine::library().timeline(symbol)), context(owner) {
  name = popName;
  x = engine::kStageWidth / 2.0;
  y = engine::kStageHeight / 2.0;
  alpha = 0;
  scaleX = scaleY = kClosedScale;
}

void PopUp::close() {
  if (closing_) return;
  closing_ = true;
  fadeTo(0, kClosedScale);
  faded_ = fade_.front()->on(engine::kMotionFinish, [this] { removeFromOwner(); });
}

void PopUp::fadeTo(double a, double scale) {
  for (auto& t : fade_) t->stop();
  auto self = shared_from_this();
  auto ease = engine::Ease::QuadOut;
  fade_ = {engine::Tween::create(self, "alpha", ease, alpha, a, kFadeSeconds),
           engine::Tween::create(self, "scaleX", ease, scaleX, scale, kFadeSeconds),
           engine::Tween::create(self, "scaleY", ease, scaleY, scale, kFadeSeconds)};
}

void PopUp::removeFromOwner() {
  auto owner = context.lock();
  engine::Container* from = owner ? owner.get() : parent();
  if (!from) return;
  if (auto child = from->getChildByName(name)) from->removeChild(child.get());
}

}  // namespace sumaventura
