#pragma once
// The options screen's "Leer en voz alta": a switch that turns reading aloud
// on or off at once and keeps the setting in the store, beside the record.

#include "engine/timeline/clip.h"

namespace sumaventura {

class VoiceToggle : public engine::Clip {
 public:
  VoiceToggle();

  // Shows the stored setting.
  void init();
  void toggle();
  bool on() const { return on_; }

 private:
  void show();

  bool on_ = true;
  engine::Connection tap_;
};

}  // namespace sumaventura
