#pragma once
// One note of one instrument, from its start until it has died away.

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/synth/patch.h"

namespace synth {

struct PlayedNote {
  double pitch = 60.0;             // note number at the start
  std::optional<double> glideTo;   // reached at the release
  double held = 0.5;               // seconds until the key is let go
  double velocity = 1.0;
  uint64_t seed = 1;
};

// Mono samples at kSampleRate; the last one is the first that cannot be heard.
std::vector<float> renderNote(const Patch& patch, const PlayedNote& note);

}  // namespace synth
