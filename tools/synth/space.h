#pragma once
// The shared room every track can send to: a small reverb and a tempo echo.
// Both take a mono send and add their stereo return into the mix.

#include <vector>

namespace synth {

struct ReverbSettings {
  double size = 0.5;   // 0 small room .. 1 hall
  double damp = 0.5;   // 0 bright .. 1 dull
  double width = 1.0;  // 0 mono .. 1 wide
};

struct EchoSettings {
  double seconds = 0.375;
  double feedback = 0.35;
  double tone = 3500;  // each repeat is low-passed here, so echoes soften
  bool pingpong = true;
};

// Adds the reverb of `send` into `left` and `right` (which are at least as long).
void addReverb(const ReverbSettings& room, const std::vector<float>& send, std::vector<float>& left,
               std::vector<float>& right);
void addEcho(const EchoSettings& echo, const std::vector<float>& send, std::vector<float>& left,
             std::vector<float>& right);

}  // namespace synth
