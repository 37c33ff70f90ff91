#pragma once
// The one place where a right or wrong answer, a key press or a story moment
// turns into sound and movement. Made for one use on one target: create it,
// call an operation, and listen for "COMPLETE" where the end matters.
//
// The overlay (`container`) sits at the target's position in the target's
// parent, above the parent's other children; whatever the effect draws goes
// into it, in coordinates whose origin is the target's origin.
//
// Lifetime: the overlay keeps its effect alive, so a caller may drop the
// effect right after starting it; the effect holds its overlay only weakly.
// When the overlay goes (the effect ended, `clear`, or the game holding the
// target was removed) the effect goes with it. An effect whose overlay was
// taken off the screen mid-way ends silently, without "COMPLETE". A target
// outside any container gets no overlay: the operations then only play
// their sound and change the target itself.
//
// The shape cues that right and wrong add (kit/answer_cue.h) stand beside
// the overlay, above it, and end on their own; they never delay "COMPLETE".

#include <memory>
#include <optional>
#include <string>

#include "engine/display/container.h"
#include "engine/event/event.h"

namespace sumaventura {

inline const std::string kComplete = "COMPLETE";

class AnswerCue;

class Effect : public engine::EventDispatcher, public std::enable_shared_from_this<Effect> {
 public:
  // position defaults to the target's centre, area to its size.
  static std::shared_ptr<Effect> create(const engine::NodePtr& target, std::optional<engine::Point> position = {},
                                        std::optional<engine::Rect> area = {});

  // Right: a burst of particles over the area, and a ring with stars
  // flashing out of it; the target is hidden. "COMPLETE" once the last
  // particle is gone and the overlay removed (the flash is over by then).
  void explode();
  // Wrong: cracked glass over the area, fading out, and a cross badge on
  // its corner; then the overlay goes and "COMPLETE" follows.
  void breakGlass();
  // Right, and the item stays ticked: "COMPLETE" the first time the check
  // animation shows its last frame; the check stays.
  void okCheck();
  // The target bounces back to `scale` (keypads pass the scale their keys
  // are drawn at).
  void clickEffect(double scale = 1);
  // The target shakes sideways, with a cross badge on its corner: a wrong
  // pick.
  void vibrate();
  // Sounds only.
  void swordChing();
  void muhaha();
  void cheers();
  void kaboomaii();
  // Ten floating digits over the area, until clear().
  void numberFog();
  // Removes the overlay, if it is still there.
  void clear();

  // nullptr once the overlay is gone, or when the target had no parent.
  engine::ContainerPtr container() const { return overlay_.lock(); }
  engine::Point position() const { return position_; }
  engine::Rect area() const { return area_; }
  // How many particles the last burst threw.
  int particle_num() const { return particle_num_; }

 protected:
  std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }

 private:
  Effect(const engine::NodePtr& target, std::optional<engine::Point> position, std::optional<engine::Rect> area);

  // A spot in an area-sized rectangle centred on the position.
  void placeLikeBurst(engine::Node& particle) const;
  void particleGone();
  // Draws a right or wrong cue over the target, beside the overlay.
  void showCue(const std::shared_ptr<AnswerCue>& cue) const;
  void fadeGlass();
  void watchCheck();
  // Whether the overlay is still where it was put: in a container and, if it
  // started on the screen, still on it.
  bool stillPlaced(const engine::Container& overlay) const;
  // The end of a burst or a glass: the overlay goes, then "COMPLETE" unless
  // the owner had already taken it away.
  void finish(const engine::Container& overlay);
  // Effects that draw nothing leave no overlay behind. The check waits for
  // the frame's callbacks, so that a drawing operation called just after a
  // sound-only one still finds its overlay.
  void dropOverlayIfUnused();

  std::weak_ptr<engine::Node> target_;
  std::weak_ptr<engine::Container> overlay_;
  bool startedOnStage_ = false;
  engine::Point position_;
  engine::Rect area_;
  engine::Rect cueArea_;
  engine::Point cueCentre_;
  int particle_num_ = 0;

  engine::Connections burst_;
  engine::Connection fade_;
  engine::Connection watch_;
  std::weak_ptr<engine::Node> check_;
  engine::Connection tidy_;
};

using EffectPtr = std::shared_ptr<Effect>;

// Plays a library sound once from its start at the stored volume.
void playEffectSound(const std::string& name);

}  // namespace sumaventura
