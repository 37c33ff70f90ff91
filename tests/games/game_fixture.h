#pragma once
// A game built on its own, as the runner builds it: the game's assets and
// classes loaded, a game container on the stage, the game named "game" in
// it and its events recorded in order; and what the game tests do to a
// game (type on its keypad, tap, wait out its right-answer effect).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/config.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/time/random.h"
#include "games/games.h"
#include "kit/kit.h"
#include "kit/teclado_num.h"
#include "stages/game.h"
#include "tests/support/engine_fixture.h"

namespace games_testing {

class GameFixture : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::library().open(sumaventura::assetsDir());
    sumaventura::registerKitClasses();  // the number line and the keypads their screens carry
    sumaventura::registerGames();
    container = std::make_shared<engine::Container>();
    engine::stage().addChild(container);
  }

  // A new G after seeding the shared random source with `seed`, in place of
  // the game before it, given what the runner gives every type (the
  // container too; types that take less ignore it).
  template <class G>
  std::shared_ptr<G> build(uint64_t seed, const std::string& parameters = "", const std::string& title = "") {
    engine::random().seed(seed);
    container->removeChildren();
    heard.clear();
    events.clear();
    auto game = std::make_shared<G>(sumaventura::GameArgs{parameters, title, container, std::string(G::kType)});
    game->name = "game";
    for (const auto& type : {sumaventura::Game::kAcierto, sumaventura::Game::kError, sumaventura::Game::kComplete})
      heard += game->on(type, [this, type] { events.push_back(type); });
    container->addChild(game);
    return game;
  }

  int count(const std::string& type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }

  // The entry written straight into the keypad's target, then OK.
  static void enter(sumaventura::TecladoNum& keypad, const std::string& entry) {
    if (auto target = keypad.target.lock()) target->setText(entry);
    keypad.dispatchEvent(sumaventura::kSubmit);
  }
  // A finger on the middle of what the node draws.
  static void tap(const engine::Node& node) {
    engine::Rect r = node.getBounds(nullptr);
    engine::input().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
    engine::input().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
  }
  // Frames until the game takes answers again (its right-answer effect is
  // over and its next step shown); fails if it never does.
  static void waitWhileBusy(const sumaventura::Game& game) {
    for (int i = 0; i < 300 && game.busy() && !game.completed(); ++i) steps(1);
    ASSERT_TRUE(!game.busy() || game.completed()) << "the game stayed busy";
  }

  engine::ContainerPtr container;
  engine::Connections heard;
  std::vector<std::string> events;
};

}  // namespace games_testing
