#pragma once
// A WAV file in memory from 16-bit samples, channels interleaved: how
// run-time sounds (the voice) reach a decoder, and how tools write them out.

#include <cstdint>
#include <vector>

namespace engine {

std::vector<uint8_t> pcmWav(const std::vector<int16_t>& samples, int rate, int channels = 1);

}  // namespace engine
