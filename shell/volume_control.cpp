/*
 * Keeps the volume twice: as a whole level that drives the bars and the limits, and as the
 * fraction given to music, speech and the record. init() must run before the buttons can affect
 * the music, as it supplies the player.
 */
#include "shell/volume_control.h"

#include <string>

#include "engine/audio/speech.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "progress/progress.h"
#include "shell/app_shell.h"

namespace sumaventura {

VolumeControl::VolumeControl() : Clip(engine::library().timeline("VolumeControl")) {
  stop();
  if (auto left = getChildByName("btn_left")) down_ = left->on(engine::kClick, [this] { volumeDown(); });
  if (auto right = getChildByName("btn_right")) up_ = right->on(engine::kClick, [this] { volumeUp(); });
}

void VolumeControl::init(SoundPlayer& music) {
  source_ = &music;
  vol_ = storedVolume();
  volume_ = static_cast<int>(vol_ * 100);
  setBar(volume_);
}

void VolumeControl::volumeUp() {
  // A step that would pass the limit is refused whole, not shortened: at 100 nothing changes.
  if (volume_ + 10 <= 100) step(1);
}

void VolumeControl::volumeDown() {
  if (volume_ - 10 >= 0) step(-1);
}

void VolumeControl::step(int direction) {
  volume_ += 10 * direction;
  vol_ += 0.1 * direction;
  if (auto* music = player(); music && music->channel()) music->channel()->setVolume(vol_);
  engine::speech().setVolume(vol_);
  setBar(volume_);
  if (auto* shell = AppShell::of(*this); shell && shell->hasProgress()) shell->progress().saveVolume(vol_);
}

void VolumeControl::setBar(int level) {
  // Level 30 gives 2, so bars 0 to 2 show; level 0 gives -1 and none do.
  const int lastShown = level / 10 - 1;
  for (int i = 0; i < kBars; ++i)
    if (auto bar = getChildByName("bar_" + std::to_string(i))) bar->visible = i <= lastShown;
}

SoundPlayer* VolumeControl::player() const {
  // The shell's players exist from its initialisation step on, as does its record.
  auto* shell = AppShell::of(*this);
  // hasProgress() is tested before music() because the player does not exist until then.
  return shell && shell->hasProgress() && source_ == &shell->music() ? source_ : nullptr;
}

}  // namespace sumaventura
