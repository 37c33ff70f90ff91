#pragma once
// Plays one library sound at a time and loops it for ever: the screen music
// and the villain's theme. The volume is read from the progress record at
// every start and every loop.

#include <string>

#include "engine/audio/audio.h"
#include "engine/event/event.h"

namespace sumaventura {

class SoundPlayer {
 public:
  // On ARM devices the player silences itself when the application is
  // deactivated (and remembers that it was playing).
  SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  ~SoundPlayer();

  // Starts looping the sound; nothing at all when it is already the loaded one.
  void load(const std::string& name);
  // Restarts the loaded sound from its beginning.
  void play();
  void stop();
  // After a pause: restarts from the beginning if the player was playing.
  void unPauseSound();
  double getVolume() const;

  // The current playback; the volume control changes its volume.
  const engine::ChannelPtr& channel() const { return channel_; }
  const std::string& soundName() const { return sound_name_; }
  bool isPlaying() const { return is_playing_; }

 private:
  void start();
  void stopChannel();
  void soundDeactivate();

  engine::ChannelPtr channel_;
  std::string sound_name_;
  bool is_playing_ = false;
  engine::Connection end_;
  engine::Connection deactivate_;
};

}  // namespace sumaventura
