#include "games/games.h"

#include "games/choose.h"
#include "games/cuenta.h"
#include "games/marcamitad.h"
#include "games/multi_dobles.h"
#include "games/multininos.h"
#include "games/ninos_dobles.h"
#include "games/numdib.h"
#include "games/pal_sum.h"
#include "games/series.h"
#include "games/suma.h"
#include "games/suma_dobles.h"
#include "games/sumadyu.h"
#include "games/tablapal.h"
#include "stages/game_registry.h"

namespace sumaventura {

void registerGames() {
  // The games, by the map where they first come.
  registerGameClass<Marcamitad_a>();
  registerGameClass<Marcamitad_b>();
  registerGameClass<NinosDobles>();
  registerGameClass<Multininos>();
  registerGameClass<MultiDobles>();
  registerGameClass<SumaDobles>();
  registerGameClass<Choose>();
  registerGameClass<Numdib>();
  registerGameClass<Tablapal>();
  registerGameClass<PalSum>();
  registerGameClass<Series>();
  registerGameClass<Sumadyu>();
  registerGameClass<Cuenta>();
  registerGameClass<Suma>();
}

}  // namespace sumaventura
