#pragma once
// The length of a sound file without a sound device, for the recording
// backend: WAV through the platform's decoder (sdl/), Ogg Vorbis from its pages (the
// sample rate of the identification header and the granule position of the
// last page, which counts the decoded samples, give the exact length without
// decoding the audio).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::audio_detail {

// Seconds, or nothing with the reason in why.
std::optional<double> soundFileSeconds(const std::vector<uint8_t>& bytes, std::string& why);

}  // namespace engine::audio_detail
