#pragma once
// What every game of a stage is: a clip that the runner creates from one
// catalogue entry, names "game" and places in the shell's game container.
// A game reports each judged answer and its end by events of its own (they
// do not travel up): "ACIERTO" once per right answer, "ERROR" once per wrong
// one, "COMPLETE" once when its last question is done. The runner removes a
// finished or abandoned game with everything it holds.

#include <functional>
#include <memory>
#include <string>

#include "engine/timeline/clip.h"

namespace sumaventura {

class Game : public engine::Clip {
 public:
  static inline const std::string kAcierto = "ACIERTO";
  static inline const std::string kError = "ERROR";
  static inline const std::string kComplete = "COMPLETE";

  // The catalogue type it was created for.
  const std::string& type() const { return type_; }
  // Whether the per-frame focus check still runs.
  bool checkingFocus() const { return focusCheck_.connected(); }

 protected:
  // Games that take the game container keep it, weakly, in `context`.
  explicit Game(std::shared_ptr<const engine::TimelineDef> def, std::weak_ptr<engine::Container> context = {});

  void acierto();
  void error();
  // Once: later calls do nothing. Ends the focus check.
  void complete();
  // Every frame while the container holds a child named "game" (and while
  // `still` says so, when given), the keypad gets the keyboard focus; the
  // check ends for good on the first frame it does not, or at complete().
  // A later call starts it again for that keypad.
  void keepFocusOn(const engine::NodePtr& keypad, std::function<bool()> still = {});

  std::weak_ptr<engine::Container> context;

 private:
  friend struct GameRegistryAccess;
  void checkFocus();

  std::string type_;
  std::weak_ptr<engine::Node> keypad_;
  std::function<bool()> still_;
  engine::Connection focusCheck_;
  bool completed_ = false;
};

using GamePtr = std::shared_ptr<Game>;

}  // namespace sumaventura
