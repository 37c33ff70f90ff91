/*
 * Loops one named sound by starting it afresh whenever its channel reports completion.
 * `is_playing_` records the wish to play, apart from whether a channel is sounding, which lets a
 * pause be undone.
 */
#include "shell/sound_player.h"

#include "engine/app/platform.h"
#include "progress/progress.h"

namespace sumaventura {

SoundPlayer::SoundPlayer() {
  if (engine::processorArchitecture() == "ARM")
    deactivate_ = engine::lifecycle().on(engine::kDeactivate, [this] { soundDeactivate(); });
}

SoundPlayer::~SoundPlayer() { stopChannel(); }

void SoundPlayer::load(const std::string& name) {
  if (name == sound_name_) return;
  sound_name_ = name;
  start();
}

void SoundPlayer::play() {
  if (sound_name_.empty()) return;
  start();
}

// One playback from the beginning; its natural end starts the next one.
void SoundPlayer::start() {
  // The old channel and its completion handler go first, so two playbacks never overlap or both
  // loop.
  stopChannel();
  channel_ = engine::audio().play(sound_name_, 0, getVolume());
  end_ = channel_->on(engine::kSoundComplete, [this] { start(); });
  is_playing_ = true;
}

void SoundPlayer::stopChannel() {
  end_.disconnect();
  if (channel_) channel_->stop();
}

void SoundPlayer::stop() {
  stopChannel();
  is_playing_ = false;
}

void SoundPlayer::unPauseSound() {
  if (is_playing_) play();
}

void SoundPlayer::soundDeactivate() {
  // `is_playing_` stays true, so unPauseSound() knows to restart.
  if (is_playing_) stopChannel();
}

double SoundPlayer::getVolume() const { return storedVolume(); }

}  // namespace sumaventura
