/*
 * Keeps one flag in step with the speech engine, the stored setting and the switch's picture. A
 * tap flips the flag and passes it to all three.
 */
#include "shell/voice_toggle.h"

#include "engine/audio/speech.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "progress/progress.h"

namespace sumaventura {

VoiceToggle::VoiceToggle() : Clip(engine::library().timeline("VoiceToggle")) {
  if (auto sw = getChildByName("voice_switch")) tap_ = sw->on(engine::kClick, [this] { toggle(); });
  else engine::logWarning("shell", "VoiceToggle has no voice_switch");
}

// Only reads and draws; the speech engine is not touched until a toggle.
void VoiceToggle::init() {
  on_ = storedVoiceOn();
  show();
}

void VoiceToggle::toggle() {
  on_ = !on_;
  engine::speech().setEnabled(on_);
  saveVoiceOn(on_);
  show();
}

void VoiceToggle::show() {
  if (auto sw = std::dynamic_pointer_cast<engine::Clip>(getChildByName("voice_switch")))
    sw->gotoAndStop(on_ ? "on" : "off");
}

}  // namespace sumaventura
