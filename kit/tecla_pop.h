#pragma once
// The pop-up keypad: opens in the middle of the screen over a tapped box,
// with its own display and TecladoNum; OK copies the number into the box,
// reports "SUBMIT" and closes. It keeps its name "teclapop" while it fades
// out, so that its owner opens no second one meanwhile.
//
// Art ("TeclaPop"): `btn_close`, and `marco_num` holding the display
// `txt_resultado`.

#include <memory>
#include <vector>

#include "engine/display/text_field.h"
#include "engine/time/tween.h"
#include "engine/timeline/clip.h"
#include "kit/teclado_num.h"

namespace sumaventura {

class TeclaPop : public engine::Clip {
 public:
  static constexpr double kFadeSeconds = 0.3;
  static constexpr double kClosedScale = 0.8;

  // The pop-up, fading in at the centre of the screen; the owner adds it
  // to itself, gives teclado() the keyboard focus and listens for "SUBMIT".
  static std::shared_ptr<TeclaPop> create(const engine::TextFieldPtr& target = {},
                                          const engine::ContainerPtr& context = {}, unsigned max_length = 2);

  // The game's field that receives the number.
  std::weak_ptr<engine::TextField> target;
  // The owner, which holds the pop-up as its child "teclapop".
  std::weak_ptr<engine::Container> context;

  unsigned max_length() const { return teclado_->max_length; }
  const TecladoNumPtr& teclado() const { return teclado_; }

 private:
  TeclaPop(const engine::TextFieldPtr& target, const engine::ContainerPtr& context, unsigned max_length);
  void confirm();
  void close();
  // Tweens opacity and both scales from where they are.
  void fadeTo(double alpha, double scale);
  void removeFromOwner();

  engine::TextFieldPtr display_;
  TecladoNumPtr teclado_;
  engine::Connection submit_;
  engine::Connection close_;
  std::vector<engine::TweenPtr> fade_;
  engine::Connection faded_;
  bool closing_ = false;
};

using TeclaPopPtr = std::shared_ptr<TeclaPop>;

}  // namespace sumaventura
