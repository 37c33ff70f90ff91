#pragma once
// What every game of a stage is: a clip that the runner creates from one
// catalogue entry, names "game" and places in the shell's game container.
// A game reports each judged answer and its end by events of its own (they
// do not travel up): "ACIERTO" once per right answer, "ERROR" once per wrong
// one, "COMPLETE" once when its last question is done. The runner removes a
// finished or abandoned game with everything it holds.
//
// A game class is built from the registry's GameArgs alone and names its
// catalogue type and screen symbol as `kType` and `kSymbol`; one call,
// registerGameClass<G>(), links it to its type (games/README.md).
//
// Lifetimes: everything a game starts here (the judge's effect, the
// keypad's submit, the focus check) is held by connections the game owns,
// so nothing reaches a game that was removed and destroyed; an effect whose
// overlay left the screen with the game ends without calling back.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "engine/timeline/clip.h"
#include "kit/tecla_pop.h"
#include "kit/teclado_num.h"

namespace sumaventura {

// What a type's class is given; the parts its type does not take stay
// empty (the registry's table says which).
struct GameArgs {
  std::string parameters;
  std::string title;
  std::weak_ptr<engine::Container> context;
  // The catalogue type it is created for.
  std::string type;
};

class Game : public engine::Clip {
 public:
  static inline const std::string kAcierto = "ACIERTO";
  static inline const std::string kError = "ERROR";
  static inline const std::string kComplete = "COMPLETE";
  // The question on the screen changed (not the first one); does not
  // travel up, like ACIERTO.
  static inline const std::string kPregunta = "PREGUNTA";

  // How a right answer shows: the burst of particles (the target is hidden
  // while it plays), or the tick that stays on the target.
  enum class RightCue { Burst, Tick };
  // How a wrong answer shows: cracked glass over the target, or a shake.
  enum class WrongCue { Glass, Shake };
  // When the game's next step comes after a right answer.
  enum class Then { AfterCue, AtOnce };
  // Whether a burst's target shows again at once or once the burst is over.
  enum class Target { ShownAtOnce, ShownAfterCue };
  // Where on its target a right cue draws, in the target's own space, when
  // not over the whole of it (the effect's position and area).
  struct CueSpot {
    std::optional<engine::Point> position;
    std::optional<engine::Rect> area;
  };

  // The catalogue type it was created for.
  const std::string& type() const { return type_; }
  // Whether answers are ignored now: from a right answer until the step
  // after it ran, and once the game is complete. Tests and the autoplayer
  // wait on it.
  bool busy() const { return judging_ || completed_; }
  bool completed() const { return completed_; }
  // Whether the per-frame focus check still runs.
  bool checkingFocus() const { return focusCheck_.connected(); }

  // What a child who cannot read hears, in words (kit/speakable.h): the
  // instruction, read when the game starts, before the question; and the
  // current question, read at the start, at every change and on request.
  // Empty: nothing to read.
  virtual std::string spokenInstruction() const;
  virtual std::string spokenQuestion() const;

  // A named part of the screen (a dotted path such as "marco_num.txt_resultado"
  // reaches inside), or nullptr after one log line naming the screen and the
  // part. The asset test fails on any part the code asks for that the art
  // lacks.
  template <class T = engine::Node>
  std::shared_ptr<T> part(const std::string& path) const {
    auto node = std::dynamic_pointer_cast<T>(findPart(path));
    if (!node) missingPart(path);
    return node;
  }

 protected:
  // The screen is the library's timeline `symbol` (none when empty).
  Game(std::string_view symbol, const GameArgs& args);

  // A right answer: "ACIERTO", the cue on the target and then `next`. With
  // Then::AfterCue the game is busy until the cue ends and `next` has run
  // (at once when there is no target, or it has no place to draw in).
  void judgeRight(const engine::NodePtr& target, std::function<void()> next, Then then = Then::AfterCue,
                  RightCue cue = RightCue::Burst, Target shown = Target::ShownAtOnce, const CueSpot& spot = {});
  // A wrong answer: "ERROR" and the cue on the target; the game is not
  // locked and keeps what the child wrote.
  void judgeWrong(const engine::NodePtr& target, WrongCue cue = WrongCue::Glass);

  // The fixed keypad beside the exercise, named "teclado", writing into
  // `target` (up to `digits` characters); its "SUBMIT" runs `submit`; it
  // holds the keyboard focus every frame while `still` says so (see
  // keepFocusOn). A keypad placed before is taken away first.
  TecladoNumPtr placeKeypad(const engine::TextFieldPtr& target, unsigned digits, KeypadPlace place,
                            std::function<void()> submit, std::function<bool()> still = {});

  // The pop-up keypad over a tapped box, writing into `target` (up to
  // `digits` characters): added as the child "teclapop", given the keyboard
  // focus, its "SUBMIT" running `submit`. While one is open or fading out
  // no second opens: nullptr.
  TeclaPopPtr openPopKeypad(const engine::TextFieldPtr& target, unsigned digits, std::function<void()> submit);

  void acierto();
  void error();
  // A new question is on the screen: "PREGUNTA" on the game itself.
  void questionChanged();
  // The shown texts of the named text fields, in order, in words
  // (kit/speakable.h); empty or hidden fields and parts the screen lacks
  // are skipped, and the path "_" stands for the number asked
  // ("¿cuánto?"). Lines: each text a sentence of its own (an
  // instruction); Phrase: the pieces of one question.
  enum class Spoken { Lines, Phrase };
  static inline const std::string kAsked = "_";
  std::string spokenParts(const std::vector<std::string>& paths, Spoken how = Spoken::Lines) const;
  // Once: later calls do nothing. Ends the focus check.
  void complete();
  // Every frame while the container holds a child named "game" (and while
  // `still` says so, when given), the keypad gets the keyboard focus; the
  // check ends for good on the first frame it does not, or at complete().
  // A later call starts it again for that keypad.
  void keepFocusOn(const engine::NodePtr& keypad, std::function<bool()> still = {});

  std::weak_ptr<engine::Container> context;

 private:
  engine::NodePtr findPart(const std::string& path) const;
  void missingPart(const std::string& path) const;
  void checkFocus();
  void cueEnded(const std::function<void()>& next, const engine::NodePtr& target, Target shown);

  std::string type_;
  std::string symbol_;
  std::weak_ptr<engine::Node> keypad_;
  std::function<bool()> still_;
  engine::Connection focusCheck_;
  engine::Connection cue_;
  engine::Connection submit_;
  engine::Connection popSubmit_;
  bool judging_ = false;
  bool completed_ = false;
};

using GamePtr = std::shared_ptr<Game>;

}  // namespace sumaventura
