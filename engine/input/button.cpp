#include "engine/input/button.h"

#include "engine/display/stage.h"
#include "engine/input/input.h"

namespace engine {

Button::Button(std::shared_ptr<const TimelineDef> def) : Clip(std::move(def)) {
  mouseChildren = false;
  if (frameOf("up")) gotoAndStop("up");
  press_ = on(kMouseDown, [this] { press(); });
}

void Button::press() {
  if (frameOf("down")) gotoAndStop("down");
  // The release may happen anywhere: the stage hears every one.
  release_ = stage().on(kMouseUp, [this] { lift(); });
}

void Button::lift() {
  if (frameOf("up")) gotoAndStop("up");
  release_.disconnect();
}

}  // namespace engine
