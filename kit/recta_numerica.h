#pragma once
// The number line strip that game screens carry as `recta_numerica`: wider
// than the screen, the child drags it sideways to read further along, and
// it glides home or flings on when let go. The first time a child sees one
// (per record), the number-line hint points at it (kit/hints.h).

#include <memory>

#include "engine/event/event.h"
#include "engine/time/tween.h"
#include "engine/timeline/clip.h"

namespace sumaventura {

class RectaNumerica : public engine::Clip {
 public:
  static inline const char* kSymbol = "RectaNumerica";
  // Releases closer to home than this glide home; faster releases fling.
  static constexpr double kHomeReach = 100, kFlingSpeed = 5, kGlideSeconds = 0.5;
  // A release this close to where the strip was pressed is a tap.
  static constexpr double kTapSlop = 6;

  explicit RectaNumerica(std::shared_ptr<const engine::TimelineDef> def);
  // The class for its symbol and for any clip that declares it.
  static void registerClass();

  // The drag rectangle, set on the first frame: x from 95 − w to 0, y fixed.
  double limit_x = 0, limit_y = 0, limit_width = 0, limit_height = 0;
  // x at the previous and the latest frame of a drag, and their difference
  // in units per frame.
  double pos_0 = 0, pos_1 = 0, speed = 0;
  // The glide in progress, if any.
  engine::TweenPtr tween;

 private:
  void setUp();
  void showHelp();
  void rectaDown(const engine::Event& press);
  void rectaUp();
  // A tap that did not move the strip reads the number under it aloud.
  void readNumberAt(engine::Point stagePoint);
  void getDragSpeed();
  void fling();
  void glideTo(double target);

  uint64_t setUpFrame_ = 0;
  double pressX_ = 0;
  engine::Point pressPoint_;
  engine::Connection press_, release_, hintCheck_, dragFrame_;
};

}  // namespace sumaventura
