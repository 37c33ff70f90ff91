#pragma once
// The device's sound backend, through SDL_mixer.

#include <memory>

#include "engine/audio/audio.h"

namespace engine {

// nullptr, with a message, when no sound device opens (the game then keeps
// the silent RecordingAudio). Only one at a time. Call setAudio(nullptr)
// before SDL_Quit.
std::unique_ptr<Audio> makeMixerAudio();

}  // namespace engine
