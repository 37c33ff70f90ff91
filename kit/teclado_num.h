#pragma once
// The numeric keypad: ten digit keys, delete and OK, on screen beside the
// exercise, writing straight into one text field of the game. It also takes
// the digits, Backspace and Enter of a hardware keyboard while it holds the
// keyboard focus (the owner gives it with engine::input().setFocus).
//
// Art ("TecladoNum"): `btn_0` … `btn_9`, each holding a text field
// `numero`; `btn_del`; `btn_ok`; `focus`, a frame the owner usually hides.
// The keys are drawn at kKeyScale, and the press bounce returns them to it.

#include <memory>
#include <string>

#include "engine/display/text_field.h"
#include "engine/timeline/clip.h"

namespace sumaventura {

inline const std::string kSubmit = "SUBMIT";

// Where a screen stands its fixed keypad (its top-left corner).
struct KeypadPlace {
  double x, y;
};
// Right of an exercise on one line, clear of the number line under it.
inline constexpr KeypadPlace kKeypadBesideExercise{840, 80};
// Right of a tray of pictures.
inline constexpr KeypadPlace kKeypadBesideTray{810, 100};

class TecladoNum : public engine::Clip {
 public:
  static constexpr double kKeyScale = 0.643;

  explicit TecladoNum(const engine::TextFieldPtr& target = {}, const engine::NodePtr& context = {},
                      unsigned max_length = 2);

  // The field the keys act on; the owner may point it elsewhere at any time.
  std::weak_ptr<engine::TextField> target;
  // The clip that owns the keypad; nothing here depends on it.
  std::weak_ptr<engine::Node> context;
  // The most characters the keys let the target hold.
  unsigned max_length;

  // The keypad as a game sets it beside its exercise: named "teclado", at
  // the place in owner, without its focus frame.
  static std::shared_ptr<TecladoNum> place(engine::Container& owner, const engine::TextFieldPtr& target,
                                           unsigned max_length, KeypadPlace at);

  // Hardware keys are no longer taken; the on-screen keys keep working.
  void kill();

 private:
  void digit(int d);
  void erase();
  void submit();
  void hardwareKey(int keyCode);

  engine::Connections taps_;
  engine::Connection keys_;
};

using TecladoNumPtr = std::shared_ptr<TecladoNum>;

}  // namespace sumaventura
