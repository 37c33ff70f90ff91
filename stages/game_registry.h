#pragma once
// The game classes by catalogue type. Each game registers its class once at
// start-up; the runner creates the class of an entry's type from GameArgs
// holding what that type's class takes: its type alone, or the parameter
// string and the stage title too, or those and the game container. The
// table of those kinds (game_registry.cpp) is the one place saying which.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/container.h"
#include "stages/catalogue.h"
#include "stages/game.h"

namespace sumaventura {

using GameFactory = std::function<GamePtr(const GameArgs&)>;

// A type unknown to the catalogue is refused with a message. `symbol`
// names the library clip the class is built on, if any.
void registerGame(const std::string& type, GameFactory factory, const std::string& symbol = {});
// The class G, built from GameArgs, for its type G::kType, on G::kSymbol.
template <class G>
void registerGameClass() {
  registerGame(
      std::string(G::kType), [](const GameArgs& args) -> GamePtr { return std::make_shared<G>(args); },
      std::string(G::kSymbol));
}
void unregisterGame(const std::string& type);
bool hasGame(const std::string& type);
// The clip the type's class is built on; empty when none is known. Its
// look can be drawn ahead without building the class (no code runs).
std::string gameSymbol(const std::string& type);

// The entry's game, or nullptr with one log line naming the type when no
// class is registered for it (or its factory built nothing).
GamePtr createGame(const GameEntry& entry, const std::string& title, const engine::ContainerPtr& container);

}  // namespace sumaventura
