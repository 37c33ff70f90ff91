#pragma once
// Tweens of numeric properties over seconds of the frame clock. A playing
// tween is kept by the engine, its target only weakly: when the target is
// gone the tween ends silently, without its finish event.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/node.h"
#include "engine/event/event.h"
#include "engine/time/easing.h"

namespace engine {

inline const std::string kMotionFinish = "motionFinish";
inline const std::string kMotionChange = "motionChange";

class Tween : public EventDispatcher, public std::enable_shared_from_this<Tween> {
 public:
  using Setter = std::function<void(double)>;

  // A display property by name: "x", "y", "scaleX", "scaleY", "rotation",
  // "alpha", "width", "height". Starts at once.
  static std::shared_ptr<Tween> create(const NodePtr& target, const std::string& property, Ease ease,
                                       double begin, double finish, double seconds);
  // Any numeric property: the setter runs only while owner is alive.
  static std::shared_ptr<Tween> create(std::weak_ptr<const void> owner, Setter set, Ease ease,
                                       double begin, double finish, double seconds);

  void start();   // from the beginning
  void stop();    // holds where it is
  void resume();  // from where it was stopped
  void rewind();  // to the beginning, without playing
  void fforward();  // to the end, with the finish event
  // Swaps begin and finish and plays again from the start: the way back.
  void yoyo();
  void continueTo(double finish, double seconds);

  bool playing() const { return playing_; }
  double position() const { return position_; }
  double begin() const { return begin_; }
  double finish() const { return finish_; }
  double duration() const { return duration_; }

  static void updateAll();
  static void clearAll();
  static size_t activeCount();

 protected:
  std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }

 private:
  Tween(std::weak_ptr<const void> owner, Setter set, Ease ease, double b, double f, double d);
  void setTime(double t);
  void update();
  void enlist();

  std::weak_ptr<const void> owner_;
  Setter set_;
  Ease ease_;
  double begin_, finish_, duration_;
  double time_ = 0;
  double position_ = 0;
  bool playing_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

// Sets a display property by name; false for an unknown name.
bool setNodeProperty(Node& node, const std::string& property, double value);
// Reads a display property by name (0 for an unknown name).
double nodeProperty(const Node& node, const std::string& property);

}  // namespace engine
