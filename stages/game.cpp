#include "stages/game.h"

#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "engine/time/timer.h"
#include "kit/effect.h"
#include "kit/parameter_text.h"
#include "kit/speakable.h"

namespace sumaventura {

Game::Game(std::string_view symbol, const GameArgs& args)
    : Clip(symbol.empty() ? nullptr : engine::library().timeline(std::string(symbol))),
      context(args.context),
      type_(args.type),
      symbol_(symbol) {}

void Game::acierto() { dispatchEvent(kAcierto); }

void Game::error() { dispatchEvent(kError); }

void Game::questionChanged() { dispatchEvent(kPregunta); }

std::string Game::spokenInstruction() const { return ""; }

std::string Game::spokenQuestion() const { return ""; }

std::string Game::spokenParts(const std::vector<std::string>& paths, Spoken how) const {
  std::string shown;
  for (const std::string& path : paths) {
    std::string text = path;
    if (path != kAsked) {
      auto field = std::dynamic_pointer_cast<engine::TextField>(findPart(path));
      bool seen = field != nullptr;
      for (const engine::Node* n = field.get(); seen && n && n != this; n = n->parent()) seen = n->visible;
      text = seen ? field->text() : "";
    }
    if (text.empty()) continue;
    if (!shown.empty()) {
      // A line that ends without a mark ends here.
      char last = shown.back();
      if (how == Spoken::Lines && last != '.' && last != '?' && last != '!' && last != ':') shown += '.';
      shown += ' ';
    }
    shown += text;
  }
  return speakable(shown);
}

void Game::complete() {
  if (completed_) return;
  completed_ = true;
  focusCheck_.disconnect();
  dispatchEvent(kComplete);
}

void Game::judgeRight(const engine::NodePtr& target, std::function<void()> next, Then then, RightCue cue,
                      Target shown, const CueSpot& spot) {
  std::shared_ptr<Effect> effect = target ? Effect::create(target, spot.position, spot.area) : nullptr;
  if (effect) {
    if (then == Then::AfterCue) {
      judging_ = true;
      cue_ = effect->on(kComplete, [this, next, target = std::weak_ptr<engine::Node>(target), shown] {
        cueEnded(next, target.lock(), shown);
      });
    }
    if (cue == RightCue::Tick) effect->okCheck();
    else effect->explode();
    if (cue == RightCue::Burst && shown == Target::ShownAtOnce) target->visible = true;
  }
  acierto();
  // Without a place to draw in, no cue ends: the game moves on now.
  if (then == Then::AtOnce || !effect || !effect->container()) {
    cue_.disconnect();
    cueEnded(next, target, shown);
  }
}

void Game::cueEnded(const std::function<void()>& next, const engine::NodePtr& target, Target shown) {
  if (target && shown == Target::ShownAfterCue) target->visible = true;
  if (next) next();
  judging_ = false;
}

void Game::judgeWrong(const engine::NodePtr& target, WrongCue cue) {
  error();
  if (!target) return;
  auto effect = Effect::create(target);
  if (cue == WrongCue::Glass) effect->breakGlass();
  else effect->vibrate();
}

TecladoNumPtr Game::placeKeypad(const engine::TextFieldPtr& target, unsigned digits, KeypadPlace place,
                                std::function<void()> submit, std::function<bool()> still) {
  if (auto old = getChildByName("teclado")) removeChild(old.get());
  auto keypad = TecladoNum::place(*this, target, digits, place);
  submit_ = keypad->on(kSubmit, std::move(submit));
  keepFocusOn(keypad, std::move(still));
  return keypad;
}

TeclaPopPtr Game::openPopKeypad(const engine::TextFieldPtr& target, unsigned digits, std::function<void()> submit) {
  if (getChildByName("teclapop")) return nullptr;
  auto pop = TeclaPop::create(target, std::static_pointer_cast<engine::Container>(self()), digits);
  addChild(pop);
  if (target) pop->standBeside(*target);
  engine::input().setFocus(pop->teclado());
  popSubmit_ = pop->on(kSubmit, std::move(submit));
  return pop;
}

engine::NodePtr Game::findPart(const std::string& path) const {
  engine::NodePtr node;
  const engine::Container* in = this;
  for (const std::string& name : splitFields(path, '.')) {
    if (!in) return nullptr;
    node = in->getChildByName(name);
    if (!node) return nullptr;
    in = dynamic_cast<const engine::Container*>(node.get());
  }
  return node;
}

void Game::missingPart(const std::string& path) const {
  engine::logOnce(engine::LogLevel::Warning, type_.empty() ? symbol_ : type_,
                  "the screen " + (symbol_.empty() ? std::string("of the game") : symbol_) + " has no part " + path);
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
