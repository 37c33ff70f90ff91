#pragma once
// The frame clock. Game time advances only by whole frames, so the game,
// the tests and the driver all see the same time line.

#include <cstdint>

namespace engine {

inline constexpr int kFrameRate = 30;
inline constexpr double kFrameSeconds = 1.0 / kFrameRate;

class FrameClock {
 public:
  uint64_t frame() const { return frame_; }
  double seconds() const { return static_cast<double>(frame_) / kFrameRate; }
  void advance() { ++frame_; }
  void reset() { frame_ = 0; }

 private:
  uint64_t frame_ = 0;
};

FrameClock& clock();

}  // namespace engine
