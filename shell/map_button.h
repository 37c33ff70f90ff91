#pragma once
// A stage's button on a map. Its frames are its states: frame 1 a stage
// never finished, "completed" (frame 9) and "perfect" (frame 16). A stage
// still to play shows a fog of floating digits behind its face.

#include <memory>

#include "engine/timeline/clip.h"
#include "kit/effect.h"

namespace sumaventura {

class MapButton : public engine::Clip {
 public:
  MapButton();
  static constexpr int kCompletedFrame = 9;
  static constexpr int kPerfectFrame = 16;

  // The fog's overlay while it shows, else nullptr.
  engine::ContainerPtr fog() const;
  // The button as drawn, in its parent's space, leaving out the digits that
  // drift about it: the map measures stages by it.
  engine::Rect drawnBounds() const;

 private:
  void raiseFog();
  void clearFog();
  std::weak_ptr<Effect> fog_;
};

void registerMapClasses();

}  // namespace sumaventura
