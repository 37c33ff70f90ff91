/*
 * Finds a sound file's length by its first four bytes: RIFF goes to the WAV reader, OggS to a walk
 * over the page headers that decodes no audio. Other data is refused with a reason.
 */
#include "engine/audio/sound_length.h"

#include <cstring>

#include "engine/audio/sdl/wav_length.h"

namespace engine::audio_detail {

namespace {

// Starts at the last byte, the most significant: 44 AC 00 00 (hex) gives 44100.
uint64_t littleEndian(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

std::optional<double> oggVorbisSeconds(const std::vector<uint8_t>& bytes, std::string& why) {
  const uint8_t* p = bytes.data();
  const size_t size = bytes.size();
  constexpr size_t kPageHeader = 27;
  size_t at = 0;
  uint64_t serial = 0, rate = 0;
  int64_t lastGranule = -1;
  while (at < size) {
    if (size - at < kPageHeader || std::memcmp(p + at, "OggS", 4) != 0) {
      why = "damaged Ogg page at byte " + std::to_string(at);
      return std::nullopt;
    }
    size_t segments = p[at + 26];
    size_t data = at + kPageHeader + segments;
    // Leaving the loop here or below keeps `at` short of the end, which is how the check after it
    // knows a page was cut off.
    if (data > size) break;
    size_t body = 0;
    // The body's size is the sum of the segment table: entries 255, 255 and 10 make 520 bytes.
    for (size_t i = 0; i < segments; ++i) body += p[at + kPageHeader + i];
    if (size - data < body) break;
    uint64_t pageSerial = littleEndian(p + at + 14, 4);
    auto granule = static_cast<int64_t>(littleEndian(p + at + 6, 8));
    // The first page settles the rate and the serial; later pages with another serial are stepped
    // over.
    if (at == 0) {
      // The identification header: packet type 1, "vorbis", version, channels, rate.
      if (body < 16 || p[data] != 1 || std::memcmp(p + data + 1, "vorbis", 6) != 0) {
        why = "an Ogg stream that is not Vorbis";
        return std::nullopt;
      }
      rate = littleEndian(p + data + 12, 4);
      serial = pageSerial;
    } else if (pageSerial == serial && granule >= 0) {
      lastGranule = granule;  // -1 marks a page where no packet ends
    }
    at = data + body;
  }
  if (at < size) {
    why = "truncated Ogg page";
    return std::nullopt;
  }
  if (rate == 0 || lastGranule < 0) {
    why = "an Ogg Vorbis stream without audio";
    return std::nullopt;
  }
  // A last granule of 441000 at 44100 Hz gives 10 seconds.
  return double(lastGranule) / double(rate);
}

}  // namespace

std::optional<double> soundFileSeconds(const std::vector<uint8_t>& bytes, std::string& why) {
  auto starts = [&](const char* magic) { return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0; };
  if (starts("RIFF")) return sdl::wavSeconds(bytes, why);
  if (starts("OggS")) return oggVorbisSeconds(bytes, why);
  why = "neither WAV nor Ogg Vorbis";
  return std::nullopt;
}

}  // namespace engine::audio_detail
