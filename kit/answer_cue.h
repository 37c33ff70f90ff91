#pragma once
// The shapes that tell right from wrong with the sound off and without
// relying on colour: a coral cross badge that pops in over a wrong answer,
// and a mint ring with sun stars flashing out of a right one. The effects
// draw them on top of their glass, shake or burst.
//
// A cue is a self-contained node: it animates itself frame by frame and
// takes itself away when its frames are over. It reaches nothing but
// itself, so it needs no weak references; one that started on the screen and
// was taken off it (the game removed) stops at once and never comes back.
// It never holds up an effect's "COMPLETE": the right flash is over before
// the burst, and nobody waits for a wrong answer.

#include <memory>
#include <vector>

#include "engine/display/container.h"
#include "engine/event/event.h"

namespace sumaventura {

class AnswerCue : public engine::Container {
 public:
  // Frames each cue is drawn for, at 30 frames a second.
  static constexpr int kWrongFrames = 18;  // 0.6 s: long enough to be seen
  static constexpr int kRightFrames = 15;  // ends before the burst's 17th frame

  // A cross badge at the top-right corner of area, sized to it.
  static std::shared_ptr<AnswerCue> wrong(const engine::Rect& area);
  // A ring and stars around centre, scaled to cover area.
  static std::shared_ptr<AnswerCue> right(const engine::Rect& area, engine::Point centre);

  // Adds the cue to parent at (x, y), above the parent's other children.
  void placeIn(engine::Container& parent, double x, double y);

  int age() const { return age_; }
  int frames() const { return frames_; }

 private:
  enum class Kind { Wrong, Right };
  struct Part {
    engine::NodePtr node;
    double angle = 0;  // stars: the direction they fly, radians
  };

  AnswerCue(Kind kind, int frames) : kind_(kind), frames_(frames) {}
  void addPart(const engine::NodePtr& node, double angle = 0);
  void step();
  // Every part as it looks age_ frames after the start.
  void pose();
  void poseWrong(Part& badge) const;
  void poseRight(Part& part, bool ring) const;

  Kind kind_;
  int frames_;
  int age_ = 0;
  bool startedOnStage_ = false;
  engine::Point centre_;
  double size_ = 0;  // badge diameter, or ring radius
  std::vector<Part> parts_;
  engine::Connection frame_;
};

}  // namespace sumaventura
