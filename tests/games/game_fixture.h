#pragma once
// A game built on its own, as the runner builds it: the game's assets and
// classes loaded, a game container on the stage, the game named "game" in
// it and its events recorded in order.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/config.h"
#include "engine/display/stage.h"
#include "engine/library/library.h"
#include "engine/time/random.h"
#include "games/games.h"
#include "stages/game.h"
#include "tests/support/engine_fixture.h"

namespace games_testing {

class GameFixture : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::library().open(sumaventura::assetsDir());
    sumaventura::registerGames();
    container = std::make_shared<engine::Container>();
    engine::stage().addChild(container);
  }

  // A new G(args...) after seeding the shared random source with `seed`,
  // in place of the game before it.
  template <class G, class... Args>
  std::shared_ptr<G> build(uint64_t seed, Args&&... args) {
    engine::random().seed(seed);
    container->removeChildren();
    heard.clear();
    events.clear();
    auto game = std::make_shared<G>(std::forward<Args>(args)...);
    game->name = "game";
    for (const auto& type : {sumaventura::Game::kAcierto, sumaventura::Game::kError, sumaventura::Game::kComplete})
      heard += game->on(type, [this, type] { events.push_back(type); });
    container->addChild(game);
    return game;
  }

  int count(const std::string& type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }

  engine::ContainerPtr container;
  engine::Connections heard;
  std::vector<std::string> events;
};

}  // namespace games_testing
