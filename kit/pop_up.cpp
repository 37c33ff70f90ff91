/*
 * A pop-up starts at mid-stage, transparent and at its closed scale. standBeside() moves it next
 * to the box it belongs to and settles fullScale_, which close() then uses to shrink it in
 * proportion. Fades go through fadeTo(), and the end of the closing one takes the clip off its
 * owner.
 */
#include "kit/pop_up.h"

#include "engine/display/stage.h"
#include "engine/input/placement.h"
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

void PopUp::standBeside(const engine::Node& box) {
  const double sx = scaleX, sy = scaleY;
  // Measured at scale 1, because the clip may be closed or in mid-fade; the current scales are put
  // back below.
  scaleX = scaleY = 1;
  const engine::Rect full = getBounds(nullptr);
  const engine::Point origin = parent() ? parent()->localToGlobal({x, y}) : engine::Point{x, y};
  scaleX = sx;
  scaleY = sy;
  if (full.empty()) return;
  const engine::Rect screen{0, 0, double(engine::kStageWidth), double(engine::kStageHeight)};
  // The control the child tapped to ask may frame the box: it stays in view whole.
  engine::Rect asked = box.getBounds(nullptr);
  // Taken before asked grows, so that widening it cannot draw in further controls.
  const engine::Point centre{asked.x + asked.width / 2, asked.y + asked.height / 2};
  if (auto* owner = parent()) {
    visible = false;  // its own keys are not the owner's
    for (const engine::Rect& r : engine::tappableBounds(*owner))
      if (r.contains(centre)) asked = asked.united(r);
    visible = true;
  }
  const engine::Rect to = engine::placeBeside(asked, full, screen);
  // With a left edge at 100, an origin at 300 and scale 0.5, the shrunk left edge is at 200, so
  // the clip moves by to.x - 200.
  const double scale = to.width / full.width;
  // It grows about its origin: the origin goes where the shrunk box puts it.
  engine::moveOnScreen(*this, to.x - full.x + (full.x - origin.x) * (1 - scale),
                       to.y - full.y + (full.y - origin.y) * (1 - scale));
  if (scale != fullScale_) {
    fullScale_ = scale;
    scaleX = scaleY = kClosedScale * scale;
    // A pop-up on its way out must not be faded in again.
    if (!closing_) appear();
  }
}

void PopUp::close() {
  if (closing_) return;
  closing_ = true;
  fadeTo(0, kClosedScale * fullScale_);
  // Subscribed after fadeTo(), which replaces the tweens; the opacity tween stands first.
  faded_ = fade_.front()->on(engine::kMotionFinish, [this] { removeFromOwner(); });
}

void PopUp::fadeTo(double a, double scale) {
  // Old tweens left running would set the same properties as the new ones.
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
  // Looked up by name, so the name must stay unchanged until the fade ends.
  if (auto child = from->getChildByName(name)) from->removeChild(child.get());
}

}  // namespace sumaventura
