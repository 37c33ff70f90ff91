#pragma once
// One frame of the engine, in a fixed order:
//   1. the clock advances one frame;
//   2. playing timelines on the stage advance (children built, frame
//      actions run), parents before children;
//   3. per-frame callbacks (kEnterFrame);
//   4. timers, then tweens;
//   5. sound channels report their ends;
//   6. nodes removed during the step are released.
// Drawing, when there is a window, follows the step.

#include <cstdint>

namespace engine {

void stepFrame();
// Back to an empty stage at frame 0 with a seeded random source, texts
// measured with the fonts: tests and the driver start every run from here.
void resetWorld(uint64_t seed = 1);

}  // namespace engine
