#pragma once
// What the kit's pop-ups share: they stand at the centre of the screen,
// come in from opacity 0 and scale 0.8 in 0.3 s, and on closing fade back
// the same way and then leave their owner, if it still holds a child of
// their name. They keep that name while they fade out, so that the owner
// opens no second one meanwhile.

#include <memory>
#include <string>
#include <vector>

#include "engine/time/tween.h"
#include "engine/timeline/clip.h"

namespace sumaventura {

class PopUp : public engine::Clip {
 public:
  static constexpr double kFadeSeconds = 0.3;
  static constexpr double kClosedScale = 0.8;

  // The owner, which holds the pop-up as its child of that name.
  std::weak_ptr<engine::Container> context;

  bool closing() const { return closing_; }

  // Moves beside `box` (below, above, right or left of it, within the
  // screen), leaving the box in view; where no side holds it whole, it
  // opens smaller.
  void standBeside(const engine::Node& box);

 protected:
  // Of the library's clip `symbol`, at the centre, not yet shown.
  PopUp(const std::string& symbol, const std::string& name, const engine::ContainerPtr& context);

  // Once it is held by a shared pointer.
  void appear() { fadeTo(1, fullScale_); }
  // Once: later calls do nothing.
  void close();

 private:
  // Tweens opacity and both scales from where they are, quadratic ease-out.
  void fadeTo(double alpha, double scale);
  void removeFromOwner();

  std::vector<engine::TweenPtr> fade_;
  engine::Connection faded_;
  bool closing_ = false;
  double fullScale_ = 1;  // its scale once it has come in
};

}  // namespace sumaventura
