/*
 * Lets the child drag a wide strip sideways and decides on release what the gesture meant. The
 * first frame script measures the strip and starts listening for presses. A press starts a clamped
 * drag, a speed sampler that runs on each frame and a release listener on the whole stage; the
 * release takes all three down again. It may then read a number aloud, and may also start one
 * glide, home or onward. Positions are values of x, with 0 as home and negative values further
 * along.
 */
#include "kit/recta_numerica.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/audio/speech.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/time/clock.h"
#include "engine/time/timer.h"
#include "kit/hints.h"
#include "kit/speakable.h"
#include "progress/stats_record.h"

namespace sumaventura {

RectaNumerica::RectaNumerica(std::shared_ptr<const engine::TimelineDef> def) : Clip(std::move(def)) {
  addFrameScript(1, [this] { setUp(); });
}

void RectaNumerica::registerClass() {
  auto& lib = engine::library();
  lib.registerClass(kSymbol, [] { return std::make_shared<RectaNumerica>(engine::library().timeline(kSymbol)); });
  lib.registerBehaviour(kSymbol, [](std::shared_ptr<const engine::TimelineDef> def) -> engine::NodePtr {
    return std::make_shared<RectaNumerica>(std::move(def));
  });
}

void RectaNumerica::setUp() {
  stop();
  engine::input().setSingleTouch(true);
  // The last 95 units of the strip stay on screen at the far end.
  const double w = width();
  // With a strip 2000 wide, x runs from -1905 to 0; limit_width is the length of that span, not
  // its right edge.
  limit_x = 95 - w;
  limit_width = w - 95;
  limit_y = y;
  limit_height = 0;
  pos_0 = pos_1 = x;
  speed = 0;
  press_ = addEventListener(engine::kMouseDown, [this](engine::Event& e) { rectaDown(e); });
  // Frame scripts run before the frame's callbacks: the check waits for
  // the next frame.
  setUpFrame_ = engine::clock().frame();
  hintCheck_ = engine::onEnterFrame([this] {
    if (engine::clock().frame() == setUpFrame_) return;
    hintCheck_.disconnect();
    showHelp();
  });
}

void RectaNumerica::showHelp() {
  if (!visible) return;
  auto* hints = Hints::of(*this);
  if (hints && !hints->seen(keys::kHelpRecta)) hints->showHelpRecta();
}

void RectaNumerica::rectaDown(const engine::Event& press) {
  pressX_ = x;
  pressPoint_ = {press.stageX, press.stageY};
  if (auto* hints = Hints::of(*this)) hints->closeHelpRecta();
  // A glide still running would go on writing x against the drag.
  if (tween) tween->stop();
  tween.reset();
  engine::input().startDrag(self(), false, engine::Rect{limit_x, limit_y, limit_width, limit_height});
  pos_0 = pos_1 = x;
  speed = 0;
  // A release anywhere on the screen ends the drag.
  release_ = engine::stage().on(engine::kMouseUp, [this] { rectaUp(); });
  dragFrame_ = engine::onEnterFrame([this] { getDragSpeed(); });
}

// Keeps only the last two frames, so speed is that of the latest frame before the release, not an
// average over the drag.
void RectaNumerica::getDragSpeed() {
  pos_0 = pos_1;
  pos_1 = x;
  speed = pos_1 - pos_0;
}

void RectaNumerica::rectaUp() {
  release_.disconnect();
  dragFrame_.disconnect();
  if (engine::input().dragged().get() == this) engine::input().stopDrag();
  if (std::abs(x - pressX_) < kTapSlop) readNumberAt(pressPoint_);
  // Home wins over a fling: at x = -60 the strip glides back however fast it was let go.
  if (x > -kHomeReach) {
    glideTo(0);
  } else if (speed > kFlingSpeed || speed < -kFlingSpeed) {
    fling();
  }
}

void RectaNumerica::readNumberAt(engine::Point stagePoint) {
  // The number whose field spans the point's x, the nearest one where fields
  // overlap: anywhere on the band, above or below a number, reads it.
  long number = -1;
  double nearest = std::numeric_limits<double>::infinity();
  forEachDescendant([&](const engine::NodePtr& n) {
    auto* field = dynamic_cast<const engine::TextField*>(n.get());
    if (!field) return;
    const engine::Point p = field->globalToLocal(stagePoint);
    const engine::Rect b = field->box();
    if (p.x < b.left() || p.x >= b.right()) return;
    long value = 0;
    const std::string& t = field->text();
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    const double off = std::abs(p.x - (b.x + b.width / 2));
    // The whole text must be a number, so "12a" or an empty field is skipped; at equal distance
    // the field found first stays.
    if (ec != std::errc() || end != t.data() + t.size() || off >= nearest) return;
    nearest = off;
    number = value;
  });
  if (number >= 0) engine::speech().say(spokenNumber(number));
}

void RectaNumerica::fling() {
  // Leftward the target stops at limit_x. At x = -130 with speed 40 it is -90, within reach of
  // home, so it becomes 0.
  double target = std::max(x + speed, limit_x);
  if (target > -kHomeReach) target = 0;
  glideTo(target);
}

void RectaNumerica::glideTo(double target) {
  tween = engine::Tween::create(self(), "x", engine::Ease::StrongOut, x, target, kGlideSeconds);
}

}  // namespace sumaventura
