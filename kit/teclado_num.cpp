/*
 * Feeds taps on the drawn keys and the keys of a focused hardware keyboard into the same three
 * actions, so both obey one length limit and give the same bounce. Digits and deletions change the
 * target field directly, and OK only dispatches kSubmit. Tap listeners and the hardware listener
 * are held apart, so the second can be cut while the first keeps working.
 */
#include "kit/teclado_num.h"

#include "engine/input/input.h"
#include "engine/library/library.h"
#include "kit/effect.h"

namespace sumaventura {

TecladoNum::TecladoNum(const engine::TextFieldPtr& target, const engine::NodePtr& context, unsigned max_length)
    : Clip(engine::library().timeline("TecladoNum")), target(target), context(context), max_length(max_length) {
  name = "teclado_num";
  for (int d = 0; d <= 9; ++d) {
    auto btn = getChild<engine::Container>("btn_" + std::to_string(d));
    if (!btn) continue;
    // The digit is the key's name without "btn_".
    if (auto numero = btn->getChild<engine::TextField>("numero")) numero->setText(btn->name.substr(4));
    // d is captured by value: by the time a key is tapped the loop is long over.
    taps_ += btn->on(engine::kClick, [this, d] { digit(d); });
  }
  if (auto del = getChildByName("btn_del")) taps_ += del->on(engine::kClick, [this] { erase(); });
  if (auto ok = getChildByName("btn_ok")) taps_ += ok->on(engine::kClick, [this] { submit(); });
  keys_ = addEventListener(engine::kKeyDown, [this](engine::Event& e) { hardwareKey(e.keyCode); });
}

void TecladoNum::digit(int d) {
  auto field = target.lock();
  // A full field, or one that no longer exists, takes nothing and shows no bounce. With max_length
  // 2 a third digit stops here, tapped or typed.
  if (!field || static_cast<unsigned>(field->length()) >= max_length) return;
  Effect::create(getChildByName("btn_" + std::to_string(d)))->clickEffect(kKeyScale);
  field->appendText(std::to_string(d));
}

void TecladoNum::erase() {
  auto field = target.lock();
  if (!field || field->text().empty()) return;
  Effect::create(getChildByName("btn_del"))->clickEffect(kKeyScale);
  field->dropLastChar();
}

void TecladoNum::submit() {
  Effect::create(getChildByName("btn_ok"))->clickEffect(kKeyScale);
  dispatchEvent(kSubmit);
}

// Keys reach the keypad only from the focus, so this runs only while it (or
// one of its keys) holds the focus.
void TecladoNum::hardwareKey(int keyCode) {
  // Two ranges of key codes give the digits, so 50 and 98 both enter a 2.
  if (keyCode >= 48 && keyCode <= 57) digit(keyCode - 48);
  else if (keyCode >= 96 && keyCode <= 105) digit(keyCode - 96);
  else if (keyCode == engine::kKeyBackspace) erase();
  else if (keyCode == engine::kKeyEnter) submit();
}

std::shared_ptr<TecladoNum> TecladoNum::place(engine::Container& owner, const engine::TextFieldPtr& target,
                                              unsigned max_length, KeypadPlace at) {
  auto keypad = std::make_shared<TecladoNum>(target, nullptr, max_length);
  keypad->name = "teclado";
  keypad->x = at.x;
  keypad->y = at.y;
  if (auto focus = keypad->getChildByName("focus")) focus->visible = false;
  owner.addChild(keypad);
  return keypad;
}

void TecladoNum::kill() { keys_.disconnect(); }

}  // namespace sumaventura
