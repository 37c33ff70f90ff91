/*
 * Builds a 16-bit PCM WAV image in one buffer: a 44-byte header whose sizes come from the sample
 * count, then the samples.
 */
#include "engine/audio/wav.h"

namespace engine {

std::vector<uint8_t> pcmWav(const std::vector<int16_t>& samples, int rate, int channels) {
  std::vector<uint8_t> w;
  const auto data = static_cast<uint32_t>(samples.size() * 2);
  w.reserve(44 + data);
  auto put = [&](uint32_t v, int bytes) {
    // Low byte first, as WAV requires, whatever the host's byte order: put(0x1234, 2) appends
    // 0x34, then 0x12.
    for (int i = 0; i < bytes; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  const auto r = static_cast<uint32_t>(rate), c = static_cast<uint32_t>(channels);
  tag("RIFF"), put(36 + data, 4), tag("WAVE");
  tag("fmt "), put(16, 4), put(1, 2), put(c, 2), put(r, 4), put(r * 2 * c, 4), put(2 * c, 2), put(16, 2);
  tag("data"), put(data, 4);
  for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
  return w;
}

}  // namespace engine
