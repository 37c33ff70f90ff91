/*
 * Holds the single stage, made on first use; a reset empties it, releases the removed nodes, then
 * puts a fresh one in place.
 */
#include "engine/display/stage.h"

namespace engine {

namespace {
std::shared_ptr<Stage>& current() {
  static std::shared_ptr<Stage> s = std::make_shared<Stage>();
  return s;
}
}  // namespace

Stage& stage() { return *current(); }
std::shared_ptr<Stage> stagePtr() { return current(); }

void resetStage() {
  current()->removeChildren();
  releaseDeferred();
  current() = std::make_shared<Stage>();
}

}  // namespace engine
