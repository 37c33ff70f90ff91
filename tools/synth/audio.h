#pragma once
// Rendered sound in memory, its levels, and the two file formats we ship:
// 16-bit WAV for effects and OGG Vorbis for music.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

struct Audio {
  int channels = 1;
  std::vector<float> samples;  // interleaved, full scale at 1.0
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double seconds() const;
};

struct Levels {
  double seconds = 0.0;
  double peak = -200.0;      // dBFS, loudest sample
  double rms = -200.0;       // dBFS, whole file
  double loudness = -200.0;  // dBFS, RMS of the loudest 0.3 s with the deep bass discounted
  double seam = 0.0;         // the step from the last sample to the first, over the typical step
};

Levels measure(const Audio& audio);
// Scales so the peak reaches `peak` dBFS, or less when the loudest moment
// would pass `loudness` dBFS first; a silent sound is left alone.
// Returns the gain applied, in dB.
double normalize(Audio& audio, double peak, double loudness);

// Lowers the loudest peaks by up to `squeezeDb` with a smooth gain that
// looks ahead, so a bang can be as loud as a chime without clipping.
// A loop's neighbours are its own other end: there the gain wraps round.
void limitPeaks(Audio& audio, double squeezeDb, bool loop = false);

std::string encodeWav(const Audio& audio);
// `quality` 0 .. 10; the serial number is fixed so the bytes repeat.
std::string encodeOgg(const Audio& audio, double quality, uint32_t serial);
// Both throw std::runtime_error on a file they cannot read.
Audio decodeWav(std::string_view bytes);
Audio decodeOgg(std::string_view bytes);

// By extension (.wav, .ogg). Writing replaces the file only once the new one
// is complete; both throw std::runtime_error.
Audio readAudioFile(const std::filesystem::path& file);
void writeFileSafely(const std::filesystem::path& file, std::string_view bytes);

}  // namespace synth
