/*
 * Runs a question as tappable boxes: one judges the answer right and counts it, another judges it
 * wrong and leaves the count alone. Taps while the game is busy are dropped. The guard class
 * registers this game with a matching strategy for each given type and undoes both when destroyed;
 * it also clears the shared statics, so guards must not overlap.
 */
#include "tests/support/tap_game.h"

#include "engine/input/input.h"

namespace testing_support {

std::function<void(TapGame&)> TapGame::onFirstFrame;
std::vector<std::weak_ptr<TapGame>> TapGame::made;

namespace {

std::shared_ptr<engine::Shape> box(const std::string& name, double x) {
  auto s = std::make_shared<engine::Shape>(engine::Rect{0, 0, 120, 100}, 0x3BCEAC);
  s->name = name;
  s->x = x;
  s->y = 300;
  return s;
}

}  // namespace

TapGame::TapGame(const sumaventura::GameArgs& a, int q)
    : Game("", a), args(a), questions(q), right_btn(box("right_btn", 100)),
      wrong_btn(box("wrong_btn", 300)), keypad(box("keypad", 500)) {
  addChild(right_btn);
  addChild(wrong_btn);
  addChild(keypad);
  taps_ += right_btn->on(engine::kClick, [this] { right(); });
  taps_ += wrong_btn->on(engine::kClick, [this] {
    if (!busy()) judgeWrong(nullptr);
  });
  // The hook is looked up when the frame runs, so a test may still set it after the game is built.
  addFrameScript(1, [this] {
    if (!context.expired()) keepFocusOn(keypad);
    if (onFirstFrame) onFirstFrame(*this);
  });
}

void TapGame::right() {
  if (busy()) return;
  judgeRight(
      right_btn,
      [this] {
        // With two questions, the first right answer gives 1 and changes the question; the second
        // gives 2 and completes.
        if (++answered == questions) complete();
        else questionChanged();
      },
      Then::AfterCue, RightCue::Burst,
      Target::ShownAfterCue);
}

TapGames::TapGames(std::vector<std::string> types, int questions) : types_(std::move(types)) {
  TapGame::made.clear();
  for (auto& type : types_) {
    sumaventura::registerGame(type, [questions](const sumaventura::GameArgs& args) {
      auto game = std::make_shared<TapGame>(args, questions);
      // Held weakly, so this list keeps no game alive: lock an entry before use.
      TapGame::made.push_back(game);
      return game;
    });
    testing_support::registerStrategy(type, [](sumaventura::Game&, bool right,
                                               const testing_support::DriverCommand& command) {
      return command(right ? "tap game.right_btn" : "tap game.wrong_btn");
    });
  }
}

TapGames::~TapGames() {
  for (auto& type : types_) {
    sumaventura::unregisterGame(type);
    testing_support::unregisterStrategy(type);
  }
  TapGame::onFirstFrame = nullptr;
  TapGame::made.clear();
}

}  // namespace testing_support
