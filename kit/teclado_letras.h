#pragma once
// The letter keyboard for a child's name: the Spanish alphabet in its own
// order (Ñ after N, then the accented vowels), space, delete and OK, in
// three rows of big keys, writing into one text field. Each word starts with a
// capital, the rest is small, whatever key was used. It also takes the
// letters, space, Backspace and Enter of a hardware keyboard while it holds
// the keyboard focus (the owner gives it with engine::input().setFocus). OK
// dispatches kSubmit, as the numeric keypad does; each change of the text
// dispatches kChange.
//
// Keys are the numeric keypad's own ("Tecla", "TeclaDel", "TeclaOk"),
// named `letra_<LETTER>`, `btn_espacio`, `btn_del`, `btn_ok`; the
// keyboard's origin is its top-left corner.

#include <memory>
#include <string>

#include "engine/display/container.h"
#include "engine/display/text_field.h"
#include "engine/event/event.h"

namespace sumaventura {

inline const std::string kChange = "CHANGE";

class TecladoLetras : public engine::Container {
 public:
  static constexpr double kKeyScale = 0.7;
  // Key centres' distance, the same across and down.
  static constexpr double kPitch = 106;
  static constexpr int kColumns = 12;
  static constexpr double kWidth = kPitch * kColumns, kHeight = kPitch * 3;

  TecladoLetras(const engine::TextFieldPtr& target, unsigned maxLength);

  std::weak_ptr<engine::TextField> target;
  unsigned maxLength;

  // A letter as a key or the hardware gives it: upper case UTF-8.
  void type(const std::string& letter);
  void erase();
  void submit();

 private:
  void key(const std::string& name);
  void hardwareKey(int keyCode);

  engine::Connections taps_;
  engine::Connection keys_;
};

}  // namespace sumaventura
