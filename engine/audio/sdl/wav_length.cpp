/*
 * Gets a WAV file's length by having SDL load it from memory and dividing the sample bytes by the
 * bytes per second.
 */
#include "engine/audio/sdl/wav_length.h"

#include <SDL.h>

#include <climits>

namespace engine::audio_detail::sdl {

std::optional<double> wavSeconds(const std::vector<uint8_t>& bytes, std::string& why) {
  if (bytes.size() > INT_MAX) {
    why = "too large";
    return std::nullopt;
  }
  SDL_AudioSpec wav;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 has SDL close rw, on failure too.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &samples, &length)) {
    why = SDL_GetError();
    return std::nullopt;
  }
  SDL_FreeWAV(samples);
  // 16-bit stereo at 44100 Hz gives 176400 bytes per second.
  double bytesPerSecond = double(wav.freq) * wav.channels * SDL_AUDIO_BITSIZE(wav.format) / 8;
  if (bytesPerSecond <= 0) {
    why = "no sample rate";
    return std::nullopt;
  }
  return length / bytesPerSecond;
}

}  // namespace engine::audio_detail::sdl
