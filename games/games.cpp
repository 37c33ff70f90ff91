#include "games/games.h"

#include "stages/game_registry.h"

namespace sumaventura {

void registerGames() {
}

}  // namespace sumaventura
