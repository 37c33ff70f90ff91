/*
 * Runs a pop-up keypad that shows the number in its own display until it is confirmed. The
 * keypad's submit event leads to confirm, which fills the target field, reports to the owner and
 * closes; the close button closes without filling or reporting. Both listeners go before the
 * fade-out starts.
 */
#include "kit/tecla_pop.h"

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"

namespace sumaventura {

std::shared_ptr<TeclaPop> TeclaPop::create(const engine::TextFieldPtr& target, const engine::ContainerPtr& context,
                                           unsigned max_length) {
  auto pop = std::shared_ptr<TeclaPop>(new TeclaPop(target, context, max_length));
  // Set here because the constructor has no shared pointer to pop yet.
  pop->teclado_->context = pop;
  pop->appear();
  return pop;
}

TeclaPop::TeclaPop(const engine::TextFieldPtr& target, const engine::ContainerPtr& context, unsigned max_length)
    : PopUp("TeclaPop", "teclapop", context), target(target) {
  if (auto marco = getChild<engine::Container>("marco_num")) display_ = marco->getChild<engine::TextField>("txt_resultado");
  // The child always types the whole number again.
  if (display_) display_->setText("");
  teclado_ = std::make_shared<TecladoNum>(display_, nullptr, max_length);
  teclado_->x = 45;
  teclado_->y = -305;
  if (auto frame = teclado_->getChildByName("focus")) frame->visible = false;
  addChild(teclado_);
  submit_ = teclado_->on(kSubmit, [this] { confirm(); });
  if (auto btn = getChildByName("btn_close")) close_ = btn->on(engine::kClick, [this] { close(); });
}

void TeclaPop::confirm() {
  auto keep = shared_from_this();  // the owner's listener may drop the pop-up
  // Filled before the event goes out, so a listener already finds the new number in the field.
  if (auto field = target.lock()) field->setText(display_ ? display_->text() : "");
  dispatchEvent(kSubmit);
  close();
}

void TeclaPop::close() {
  submit_.disconnect();
  close_.disconnect();
  PopUp::close();
}

}  // namespace sumaventura
