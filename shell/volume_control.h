#pragma once
// The options screen's volume control: a minus and a plus button and ten
// bars. Each step changes the volume by a tenth, applies it at once to the
// music that is playing and saves it in the progress record.

#include "engine/timeline/clip.h"
#include "shell/sound_player.h"

namespace sumaventura {

class VolumeControl : public engine::Clip {
 public:
  static constexpr int kBars = 10;

  VolumeControl();

  // Starts from the stored volume, acting on the shell's music player.
  void init(SoundPlayer& music);
  void volumeUp();
  void volumeDown();
  // Shows one bar per ten of the level (none at 0, all ten at 100).
  void setBar(int level);

  double vol() const { return vol_; }
  int volume() const { return volume_; }

 private:
  // One step up (+1) or down (-1): the level shown moves by ten, the volume
  // by a tenth.
  void step(int direction);
  // The music player, only while this control is inside the shell that
  // owns it (the shell keeps its player for its whole life).
  SoundPlayer* player() const;

  SoundPlayer* source_ = nullptr;
  // Kept as the running sum of the steps, as the record stores it.
  double vol_ = 1;
  int volume_ = 100;
  engine::Connection down_;
  engine::Connection up_;
};

}  // namespace sumaventura
