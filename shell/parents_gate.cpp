/*
 * Runs the gate as two steps in one clip, with `asking_` telling them apart. Pressing the hold
 * button starts a per-frame tick and a listener for the release; the tick fills the ring until the
 * hold is long enough, then swaps in a multiplication. The keypad's submit compares the typed
 * number with the product and raises one of two events. Submitting leaves the gate as it is:
 * hiding it takes a call to close().
 */
#include "shell/parents_gate.h"

#include <charconv>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "engine/time/random.h"
#include "engine/time/timer.h"

namespace sumaventura {

namespace {

// The product has three digits at most (99 x 9).
constexpr unsigned kAnswerDigits = 3;

}  // namespace

ParentsGate::ParentsGate() : Clip(engine::library().timeline("ParentsGate")) {
  if (auto hold = getChild<engine::Container>("hold")) {
    if (auto button = hold->getChildByName("btn_hold")) press_ = button->on(engine::kMouseDown, [this] { press(); });
    else engine::logWarning("shell", "the parents' gate has no hold button");
  }
  if (auto question = getChild<engine::Container>("question")) {
    if (auto box = question->getChild<engine::Container>("answer"))
      answer_ = box->getChild<engine::TextField>("txt_resultado");
    keypad_ = question->getChild<TecladoNum>("teclado");
  }
  if (keypad_ && answer_) {
    keypad_->target = answer_;
    keypad_->max_length = kAnswerDigits;
    if (auto frame = keypad_->getChildByName("focus")) frame->visible = false;
    submit_ = keypad_->on(kSubmit, [this] { submit(); });
  } else {
    engine::logWarning("shell", "the parents' gate lacks its answer box or its keypad");
  }
  // The gate starts hidden, its ring dark and its question put away, whatever the art shows at
  // first.
  close();
}

void ParentsGate::open() {
  close();
  visible = true;
}

void ParentsGate::close() {
  visible = false;
  asking_ = false;
  release_.disconnect();
  tick_.disconnect();
  light(0);
  if (auto hold = getChildByName("hold")) hold->visible = true;
  if (auto question = getChildByName("question")) question->visible = false;
  if (answer_) answer_->setText("");
  // Focus is given up only if the keypad holds it, so closing the gate does not take it from
  // another control.
  if (keypad_ && engine::input().focus() == keypad_) engine::input().setFocus(nullptr);
}

void ParentsGate::press() {
  if (!visible || asking_) return;
  pressedAt_ = engine::clock().frame();
  // The finger may lift anywhere: the stage hears every release.
  release_ = engine::stage().on(engine::kMouseUp, [this] { release(); });
  tick_ = engine::onEnterFrame([this] { tick(); });
}

void ParentsGate::release() {
  release_.disconnect();
  // Once the question is up the hold has succeeded, so lifting the finger must not empty the ring.
  if (asking_) return;
  tick_.disconnect();
  light(0);
}

void ParentsGate::tick() {
  const uint64_t held = engine::clock().frame() - pressedAt_;
  if (held >= static_cast<uint64_t>(kHoldFrames)) {
    ask();
    return;
  }
  // Rounds down: half the hold lights 10 of the 20 pieces. The last piece is lit by ask(), never
  // here.
  light(static_cast<int>(held * kRingPieces / kHoldFrames));
}

void ParentsGate::light(int pieces) {
  lit_ = pieces;
  auto hold = getChild<engine::Container>("hold");
  if (!hold) return;
  for (int i = 0; i < kRingPieces; ++i)
    if (auto piece = hold->getChildByName("lit_" + std::to_string(i))) piece->visible = i < pieces;
}

void ParentsGate::ask() {
  tick_.disconnect();
  light(kRingPieces);
  asking_ = true;
  auto& random = engine::random();
  // Either both factors are 11 to 19, or one is 11 to 99 and the other 6 to 9. The largest product
  // is 891, which fits the keypad's three digits.
  if (random.index(2) == 0) {
    a_ = 11 + random.index(9);
    b_ = 11 + random.index(9);
  } else {
    a_ = 11 + random.index(89);
    b_ = 6 + random.index(4);
  }
  if (auto hold = getChildByName("hold")) hold->visible = false;
  auto question = getChild<engine::Container>("question");
  if (question) {
    question->visible = true;
    if (auto operation = question->getChild<engine::TextField>("txt_operation"))
      operation->setText(std::to_string(a_) + " × " + std::to_string(b_) + " =");
  }
  if (answer_) answer_->setText("");
  if (keypad_) engine::input().setFocus(keypad_);
}

void ParentsGate::submit() {
  if (!asking_ || !answer_ || answer_->text().empty()) return;
  const std::string& typed = answer_->text();
  // Stays -1 if no number can be read; no product is negative, so that counts as refused.
  int value = -1;
  std::from_chars(typed.data(), typed.data() + typed.size(), value);
  dispatchEvent(value == a_ * b_ ? kGateOpened : kGateRefused);
}

}  // namespace sumaventura
