#include "stages/game.h"

#include "engine/input/input.h"
#include "engine/time/timer.h"

namespace sumaventura {

Game::Game(std::shared_ptr<const engine::TimelineDef> def, std::weak_ptr<engine::Container> context)
    : Clip(std::move(def)), context(std::move(context)) {}

void Game::acierto() { dispatchEvent(kAcierto); }

void Game::error() { dispatchEvent(kError); }

void Game::complete() {
  if (completed_) return;
  completed_ = true;
  focusCheck_.disconnect();
  dispatchEvent(kComplete);
}

void Game::keepFocusOn(const engine::NodePtr& keypad, std::function<bool()> still) {
  keypad_ = keypad;
  still_ = std::move(still);
  if (!completed_) focusCheck_ = engine::onEnterFrame([this] { checkFocus(); });
}

void Game::checkFocus() {
  auto container = context.lock();
  auto keypad = keypad_.lock();
  if (!container || !keypad || !container->getChildByName("game") || (still_ && !still_())) {
    focusCheck_.disconnect();
    return;
  }
  engine::input().setFocus(keypad);
}

}  // namespace sumaventura
