#pragma once
// The game classes by catalogue type. Each game registers its class once at
// start-up; the runner creates the class of an entry's type with the
// arguments that type's class takes: nothing, the parameter string and the
// stage title, or those two and the game container.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/container.h"
#include "stages/catalogue.h"
#include "stages/game.h"

namespace sumaventura {

// What a type's class is given; the parts its type does not take stay empty.
struct GameArgs {
  std::string parameters;
  std::string title;
  std::weak_ptr<engine::Container> context;
};

using GameFactory = std::function<GamePtr(const GameArgs&)>;

// A type unknown to the catalogue is refused with a message.
void registerGame(const std::string& type, GameFactory factory);
void unregisterGame(const std::string& type);
bool hasGame(const std::string& type);

// The entry's game, or nullptr with one line in the log naming the type when
// no class is registered for it (or its factory built nothing).
GamePtr createGame(const GameEntry& entry, const std::string& title, const engine::ContainerPtr& container);

}  // namespace sumaventura
