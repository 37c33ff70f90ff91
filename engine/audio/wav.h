#pragma once
// A WAV file in memory from 16-bit mono samples: how run-time sounds (the
// voice) reach a decoder, and how tools write them out.

#include <cstdint>
#include <vector>

namespace engine {

std::vector<uint8_t> monoWav(const std::vector<int16_t>& samples, int rate);

}  // namespace engine
