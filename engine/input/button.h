#pragma once
// A clip drawn as a button: frames labelled "up" and "down", the "down"
// frame shown while the pointer holds it. It stands for its children, so a
// tap anywhere on it is a tap on the button.

#include "engine/timeline/clip.h"

namespace engine {

class Button : public Clip {
 public:
  explicit Button(std::shared_ptr<const TimelineDef> def);

 private:
  void press();
  void lift();

  Connection press_;
  Connection release_;
};

}  // namespace engine
