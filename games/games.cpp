#include "games/games.h"

#include "games/btn_tabla100.h"
#include "games/choose.h"
#include "games/cofres.h"
#include "games/cuenta.h"
#include "games/numdib.h"
#include "games/pal_sum.h"
#include "games/series.h"
#include "games/recta_numerica.h"
#include "games/suma.h"
#include "games/tablapal.h"
#include "stages/game_registry.h"

namespace sumaventura {

void registerGames() {
  // Clips that game screens carry.
  RectaNumerica::registerClass();
  BtnTabla100::registerClass();
  // The games, by the map where they first come.
  registerGameClass<Choose>();
  registerGameClass<Numdib>();
  registerGameClass<Tablapal>();
  registerGameClass<PalSum>();
  registerGameClass<Series>();
  registerGameClass<Cofres>();
  registerGameClass<Cuenta>();
  registerGameClass<Suma>();
}

}  // namespace sumaventura
