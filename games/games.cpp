#include "games/games.h"

#include "games/choose.h"
#include "games/cuenta.h"
#include "games/numdib.h"
#include "games/pal_sum.h"
#include "games/suma.h"
#include "games/tablapal.h"

namespace sumaventura {

void registerGames() {
  // The games, by the map where they first come.
  Choose::registerGame();
  Numdib::registerGame();
  Tablapal::registerGame();
  PalSum::registerGame();
  Cuenta::registerGame();
  Suma::registerGame();
}

}  // namespace sumaventura
