#include "engine/app/frame_step.h"

#include "engine/app/platform.h"
#include "engine/audio/audio.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/drawn_soon.h"
#include "engine/render/fonts.h"
#include "engine/time/clock.h"
#include "engine/time/random.h"
#include "engine/time/timer.h"
#include "engine/time/tween.h"
#include "engine/timeline/clip.h"

namespace engine {

void stepFrame() {
  clock().advance();
  Clip::advanceAll(stage());
  frameSignal().dispatchEvent(kEnterFrame);
  Timer::updateAll();
  Tween::updateAll();
  audio().update();
  releaseDeferred();
}

void resetWorld(uint64_t seed) {
  Tween::clearAll();
  Timer::clearAll();
  setAudio(std::make_unique<RecordingAudio>());
  input().reset();
  resetStage();
  clock().reset();
  random().seed(seed);
  // A game started again after a quit is not still quitting.
  resetPlatform();
  // Once-only messages are said again in a new world.
  resetLogOnce();
  // Texts measure with the real fonts, window or not.
  installFontMeasurer();
  clearDrawnSoon();
}

}  // namespace engine
