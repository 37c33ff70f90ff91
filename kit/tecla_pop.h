#pragma once
// The pop-up keypad: its owner stands it beside a tapped box (never over it),
// with its own display and TecladoNum; OK copies the number into the box,
// reports "SUBMIT" and closes. It keeps its name "teclapop" while it fades
// out, so that its owner opens no second one meanwhile (kit/pop_up.h).
//
// Art ("TeclaPop"): `btn_close`, and `marco_num` holding the display
// `txt_resultado`.

#include <memory>

#include "engine/display/text_field.h"
#include "kit/pop_up.h"
#include "kit/teclado_num.h"

namespace sumaventura {

class TeclaPop : public PopUp {
 public:
  // The pop-up, fading in at the centre of the screen; the owner adds it
  // to itself, gives teclado() the keyboard focus and listens for "SUBMIT".
  static std::shared_ptr<TeclaPop> create(const engine::TextFieldPtr& target = {},
                                          const engine::ContainerPtr& context = {}, unsigned max_length = 2);

  // The game's field that receives the number.
  std::weak_ptr<engine::TextField> target;

  unsigned max_length() const { return teclado_->max_length; }
  const TecladoNumPtr& teclado() const { return teclado_; }

 private:
  TeclaPop(const engine::TextFieldPtr& target, const engine::ContainerPtr& context, unsigned max_length);
  void confirm();
  void close();

  engine::TextFieldPtr display_;
  TecladoNumPtr teclado_;
  engine::Connection submit_;
  engine::Connection close_;
};

using TeclaPopPtr = std::shared_ptr<TeclaPop>;

}  // namespace sumaventura
