#pragma once
// The one place where a right or wrong answer, a key press or a story moment
// turns into sound and movement. Made for one use on one target: create it,
// call an operation, and listen for "COMPLETE" where the end matters.
//
// The overlay (`container`) sits at the target's position in the target's
// parent, above the parent's other children; whatever the effect draws goes
// into it, in coordinates whose origin is the target's origin.

#include <memory>
#include <optional>
#include <string>

#include "engine/display/container.h"
#include "engine/event/event.h"

namespace sumaventura {

inline const std::string kComplete = "COMPLETE";

class Effect : public engine::EventDispatcher, public std::enable_shared_from_this<Effect> {
 public:
  // position defaults to the target's centre, area to its size.
  static std::shared_ptr<Effect> create(const engine::NodePtr& target, std::optional<engine::Point> position = {},
                                        std::optional<engine::Rect> area = {});

  // The target bounces back to `scale` (keypads pass the scale their keys
  // are drawn at).
  void clickEffect(double scale = 1);
  // The target shakes sideways: a wrong pick.
  void vibrate();
  // Sounds only.
  void swordChing();
  void muhaha();
  void cheers();
  void kaboomaii();
  // Removes the overlay, if it is still there.
  void clear();

  const engine::ContainerPtr& container() const { return container_; }
  engine::Point position() const { return position_; }
  engine::Rect area() const { return area_; }

 protected:
  std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }

 private:
  Effect(const engine::NodePtr& target, std::optional<engine::Point> position, std::optional<engine::Rect> area);

  std::weak_ptr<engine::Node> target_;
  engine::ContainerPtr container_;
  engine::Point position_;
  engine::Rect area_;
};

using EffectPtr = std::shared_ptr<Effect>;

// Plays a library sound once from its start at the stored volume.
void playEffectSound(const std::string& name);

}  // namespace sumaventura
