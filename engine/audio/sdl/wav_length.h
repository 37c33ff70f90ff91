#pragma once
// The length of a WAV file, through SDL's own decoder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::audio_detail::sdl {

// Seconds, or nothing with the reason in why.
std::optional<double> wavSeconds(const std::vector<uint8_t>& bytes, std::string& why);

}  // namespace engine::audio_detail::sdl
