#pragma once
// The root of the display tree: the 1366 × 768 logical screen.

#include "engine/display/container.h"

namespace engine {

inline constexpr int kStageWidth = 1366;
inline constexpr int kStageHeight = 768;

class Stage : public Container {};

// The one stage of the running application.
Stage& stage();
std::shared_ptr<Stage> stagePtr();
// Empties the stage (tests and start-up).
void resetStage();

}  // namespace engine
